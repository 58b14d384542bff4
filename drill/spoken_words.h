// What a screen reader says for the drill's texts: the clock text, the
// result of a grading, a history line and the mark of a cell, in words a
// child understands rather than as the digits the eye reads.
#pragma once

#include "drill/grading.h"

#include <string>
#include <string_view>

namespace koropon::drill {

// "01ふん09びょう" -> "1ぷん 9びょう": no leading zeros, the minutes left out
// while there are none and the seconds when they are none, the counter read
// as the number before it makes it (いっぷん, にふん). A text that is not a
// clock text comes back as it is.
std::string spokenClockText(std::string_view clockText);

// The count right of all 25 and the time: "25もん ちゅう 19もん せいかい、1ぷん 9びょう".
std::string spokenResult(int count, std::string_view clockText);

// A history line (the clock text, then the count in four places) as the
// time, then the count right: "1ぷん 9びょう、19もん せいかい". A line of
// another form comes back as it is.
std::string spokenHistoryLine(std::string_view line);

// What grading found in a cell: Right "せいかい", Wrong "まちがい", Empty
// "こたえなし"; Filled, which is not yet a verdict, says nothing.
std::string_view spokenMark(Mark mark);

} // namespace koropon::drill

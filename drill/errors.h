// The program's exception classes. Every failure the program reports to the
// user is one of these; controls::dispatch catches it, as any
// std::exception, and shows what() in the error box. Messages are UTF-8.
#pragma once

#include <stdexcept>
#include <string>

namespace koropon::drill {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message. what() is a C string and ends at the first NUL, and
    // a pasted cell text carries one as easily as any other character.
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that is not an integer: "'%s' は整数ではありません".
class ConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index past the end of a string list:
// "リストのインデックスが範囲を超えています (%d)".
class StringListError : public Exception {
public:
    using Exception::Exception;
};

// The system refused a resource (a timer, a list line).
class OutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace koropon::drill

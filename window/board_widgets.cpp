#include "window/board_widgets.h"

#include "controls/classic_style.h"
#include "controls/colors.h"
#include "drill/errors.h"
#include "drill/spoken_words.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QStyledItemDelegate>

namespace koropon::window {
namespace {

QColor resolve(controls::Color c, const QWidget* w) { return c.resolved(w->palette()); }

// Every history line gets the same height, whatever the font's line spacing.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(height_);
        return s;
    }

private:
    int height_;
};

} // namespace

BoardPanel::BoardPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void BoardPanel::setColor(controls::Color c)
{
    if (c == color_)
        return;
    color_ = c;
    update();
}

void BoardPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, resolve(color_, this));
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

OpaqueLabel::OpaqueLabel(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void OpaqueLabel::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    adjustSize();
}

void OpaqueLabel::setColors(controls::Color background, controls::Color textColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, resolve(background, this));
    pal.setColor(QPalette::WindowText, resolve(textColor, this));
    setPalette(pal);
}

HeaderTile::HeaderTile(QWidget* parent) : QWidget(parent), fontKey_(fontKey())
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HeaderTile::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
}

void HeaderTile::setColor(controls::Color c)
{
    if (c == color_)
        return;
    color_ = c;
    update();
}

void HeaderTile::setFontColor(controls::Color c)
{
    if (c == fontColor_)
        return;
    fontColor_ = c;
    update();
}

void HeaderTile::paintEvent(QPaintEvent*)
{
    // The highlight moves across the tiles at every Enter, and each repaint
    // filled the 72-pixel digit as an outline again (Qt caches glyphs only up
    // to 64 pixels): most of the time an Enter took. A tile looks the same
    // whenever it is drawn from the same things, so the finished tile is kept
    // and copied.
    const qreal dpr = devicePixelRatioF();
    const QString key = cacheKey(dpr);
    QPixmap tile;
    if (!QPixmapCache::find(key, &tile)) {
        tile = QPixmap(size() * dpr);
        tile.setDevicePixelRatio(dpr);
        QPainter p(&tile);
        paint(p);
        p.end();
        QPixmapCache::insert(key, tile);
    }
    QPainter(this).drawPixmap(0, 0, tile);
}

void HeaderTile::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fontKey_ = fontKey();
}

QString HeaderTile::fontKey() const
{
    // QFont::key leaves out the hinting, which changes the outlines.
    return font().key() % u'/' % QString::number(int(font().hintingPreference()));
}

QString HeaderTile::cacheKey(qreal dpr) const
{
    // Everything paint() reads: the two colours as they resolve, the font, the
    // palette's bevel colours, the size, the pixel ratio, the direction and
    // the text. Built on every paint, so without QString::arg's passes.
    auto hex = [](quint64 v) { return QString::number(v, 16); };
    return u"tile:" % hex(resolve(color_, this).rgba()) % u':' % hex(resolve(fontColor_, this).rgba()) % u':'
           % hex(palette().cacheKey()) % u':' % hex(width()) % u'x' % hex(height()) % u':' % QString::number(dpr)
           % u':' % hex(layoutDirection()) % u':' % fontKey_ % u':' % text_;
}

void HeaderTile::paint(QPainter& p) const
{
    // Filled edge to edge first: above a pixel ratio of 1 the bevel's lines
    // stay one device pixel wide and leave a ring between them and the text
    // area that nothing else paints.
    p.fillRect(rect(), resolve(color_, this));
    controls::drawWinPanel(p, rect(), palette(), false);
    const QRect text = rect().adjusted(2, 2, -2, -2);
    p.setClipRect(text);
    p.setFont(font());
    p.setPen(resolve(fontColor_, this));
    p.setLayoutDirection(layoutDirection());
    // The line is taller than the text area: it starts at the top and its
    // bottom is cut off rather than the text being centred vertically.
    p.drawText(QRect(text.left(), text.top(), text.width(), fontMetrics().height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text_);
}

DrillButton::DrillButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(true);
    // Qt would give the focus to a press of any mouse button; mousePressEvent
    // gives it to the left one only.
    setFocusPolicy(Qt::TabFocus);
}

void DrillButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    setDefault(true);
}

void DrillButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        setDefault(false);
}

void DrillButton::keyPressEvent(QKeyEvent* e)
{
    const auto held = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (held) {
            e->ignore();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit arrowPressed(e->key() == Qt::Key_Right || e->key() == Qt::Key_Down ? Direction::Forward
                                                                             : Direction::Backward);
        return;
    default:
        break;
    }
    QPushButton::keyPressEvent(e);
}

// Only the left button presses a push button, so only it takes the focus: a
// right or middle click on the grade button must not stop the clock.
void DrillButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(e);
}

HistoryListBox::HistoryListBox(QWidget* parent, int itemHeight) : QListWidget(parent)
{
    setItemDelegate(new FixedHeightDelegate(this, itemHeight));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void HistoryListBox::insertAtTop(const std::string& line)
{
    const int before = count();
    auto* item = new QListWidgetItem(QString::fromStdString(line));
    // The eye reads the line as it is drawn; a screen reader says it in words.
    item->setData(Qt::AccessibleTextRole, QString::fromStdString(drill::spokenHistoryLine(line)));
    insertItem(0, item);
    if (count() != before + 1)
        throw drill::OutOfResources("行を挿入できません");
    // The newest line becomes the current one, where a screen reader starts
    // reading and the arrow keys start walking. Not selected, which would
    // show. The view is not told: it would scroll to the line, and report it
    // focused to screen readers while the focus is elsewhere, taking their
    // attention off the grade button as it says the result.
    {
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

void HistoryListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    // The toolkit reports the list focused once this event is over, and a
    // screen reader then says only the list: its current line, which no
    // selection offers, is reported focused after that, so that it is read
    // too (with one line, no arrow key would ever read it).
    QMetaObject::invokeMethod(this, [this] { reportCurrentLineFocused(); }, Qt::QueuedConnection);
}

void HistoryListBox::reportCurrentLineFocused()
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}

void HistoryListBox::setColors(controls::Color background, controls::Color textColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, resolve(background, this));
    pal.setColor(QPalette::Text, resolve(textColor, this));
    setPalette(pal);
}

QStringList HistoryListBox::lines() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

} // namespace koropon::window

// A bare QLineEdit for the input-method test: it shows what an ordinary text
// box gets from the input method, so the test can tell the input method is
// live, and in which mode, before it judges the answer cells. The pending
// composition, every change of text and every Enter the box sees go to
// standard output, one line each.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextStream>

namespace {

class PlainLineEdit : public QLineEdit {
public:
    explicit PlainLineEdit(QTextStream& out) : m_out(out)
    {
        connect(this, &QLineEdit::textChanged, [this](const QString& text) {
            m_out << "text " << text << Qt::endl;
        });
        connect(this, &QLineEdit::returnPressed, [this] { m_out << "return" << Qt::endl; });
    }

protected:
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (!e->preeditString().isEmpty())
            m_out << "preedit " << e->preeditString() << Qt::endl;
        QLineEdit::inputMethodEvent(e);
    }

private:
    QTextStream& m_out;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    PlainLineEdit edit(out);
    edit.setWindowTitle(QStringLiteral("plain line edit"));
    edit.resize(300, 40);
    edit.show();
    return app.exec();
}

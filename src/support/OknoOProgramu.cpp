/*
 * Builds the About text and shows it in a fixed-size modal window. TextOProgramu joins the lines
 * for name and version, licence, author, build date, Qt runtime version, compiler, build target
 * and LibRaw state; the anonymous-namespace helpers supply the build-dependent parts. The window
 * places its labels at absolute pixel positions, and showEvent composes the text again at every
 * showing from the current LibRaw details.
 */
#include "OknoOProgramu.h"

#include "Obrazky.h"
#include "formats/knihovna_raw.h"
#include "jazyk.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QStringList>
#include <QtGlobal>

namespace kveldor::ui {

namespace {

constexpr const char* kAutor = "Kveldor developers";

// KVELDOR_DATUM_SESTAVENI is "YYYY/MM/DD", set when the build is configured.
QString DatumSestaveni()
{
    // The parts are printed in reverse order as plain integers, so a part "07" shows as 7.
    const QStringList casti = QStringLiteral(KVELDOR_DATUM_SESTAVENI).split(QLatin1Char('/'));
    // A date of any other shape is shown exactly as configured.
    if (casti.size() != 3) return QStringLiteral(KVELDOR_DATUM_SESTAVENI);
    return QString::asprintf("%d. %d. %d", casti[2].toInt(), casti[1].toInt(), casti[0].toInt());
}

QString Prekladac()
{
#if defined(__clang__)
    // The compiler's version macro is a string literal, joined to the prefix at compile time.
    return QStringLiteral("Clang " __clang_version__);
#elif defined(__GNUC__)
    return QStringLiteral("GCC " __VERSION__);
#else
    return QStringLiteral("C++ compiler");
#endif
}

QString CilSestaveni()
{
#if defined(Q_OS_LINUX)
    const QString system = QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
    const QString system = QStringLiteral("Win64");
#elif defined(Q_OS_MACOS)
    const QString system = QStringLiteral("macOS");
#else
    // On other systems the kernel type is read at run time.
    const QString system = QSysInfo::kernelType();
#endif
    // buildCpuArchitecture names the architecture the program was compiled for, not the one it is
    // running on.
    return system + QLatin1Char(' ') + QSysInfo::buildCpuArchitecture();
}

} // namespace

QString TextOProgramu(const TInfoLibRaw& libRaw)
{
    const QString mezera = QStringLiteral(" ");
    // When the library is not loaded, the translated not-found text takes the place of the
    // version.
    const QString knihovna = libRaw.nactena
        ? QString::fromStdString(libRaw.verze) + QStringLiteral(" (ver. ") + QString::number(libRaw.cislo) + QLatin1Char(')')
        : Text(kTextNenalezenaKnihovnaLibraw);
    return QStringList{
        Text(kTextNazevProgramu) + mezera + QStringLiteral(KVELDOR_VERZE), // as --version prints it
        QStringLiteral("GPL-3.0-or-later"),
        Text(kTextAutor) + QStringLiteral(": ") + QString::fromUtf8(kAutor),
        mezera,
        Text(kTextDatumSestaveni) + QStringLiteral(": ") + DatumSestaveni(),
        mezera,
        QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
        Prekladac(),
        CilSestaveni(),
        mezera,
        QStringLiteral("LibRAW: ") + knihovna,
    }.join(QLatin1Char('\n'));
}

Tfrm_oprogramu::Tfrm_oprogramu(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    // The children get absolute geometry rather than a layout, so their rectangles must stay
    // inside this 439×330 size.
    setFixedSize(439, 330);
    setWindowTitle(Text(kTextNazevProgramu));

    Label1 = new QLabel(Text(kTextNazevProgramu), this);
    QFont pismo(QStringLiteral("Noto Sans"));
    pismo.setPixelSize(48);
    Label1->setFont(pismo);
    Label1->setAlignment(Qt::AlignCenter);
    // width() is already 439 here, so the title spans the whole window.
    Label1->setGeometry(0, 8, width(), 64);

    Image1 = new QLabel(this);
    Image1->setGeometry(49, 129, 100, 100);
    Image1->setPixmap(LogoProgramu(100));

    Label5 = new QLabel(this);
    Label5->setGeometry(144, 76, 246, 206);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The window takes every key itself (Enter, Esc, Space and F1 close it).
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(349, 292, 80, 30);
    Button1->setFocusPolicy(Qt::NoFocus);
    // Closing through reject gives the same result as closing by key or by the close box.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_oprogramu::showEvent(QShowEvent* udalost)
{
    // Asks for the library state, version string and version number anew at every showing.
    Label5->setText(TextOProgramu({KnihovnaRaw(), VerzeLibRaw(), CisloVerzeLibRaw()}));
    QDialog::showEvent(udalost);
}

void Tfrm_oprogramu::keyPressEvent(QKeyEvent* udalost)
{
    switch (udalost->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    // All five keys close the window the same way. Every other key gets QDialog's default
    // handling.
    case Qt::Key_F1: reject(); break;
    default: QDialog::keyPressEvent(udalost); break;
    }
}

} // namespace kveldor::ui

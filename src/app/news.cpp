// The news from the program's web site, at start and from the Help menu, and
// the check for a newer release.
#include "app/start_up.h"
#include "core/error_message.h"
#include "core/options_table.h"
#include "core/front_end_options.h"
#include "core/program.h"
#include "core/save_options.h"
#include "core/shared_procedures.h"
#include "platform/termination_signal.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "tools/tools.h"

#include <QApplication>
#include <QScopeGuard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVersionNumber>

#include <stdexcept>

using core::BeepSignal;
using core::Globals;
using core::Program;

namespace app {

namespace {

// The news date: the first eight characters, yyyyMMdd.
QDate NewsDate(const QString& news)
{
    const QDate d = QDate::fromString(news.left(8), QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) throw std::runtime_error("Type mismatch: the news has no date");
    return d;
}

}  // namespace

QString StartUp::GetURLText(const QString& url, bool* tooLarge)
{
    // Whatever body arrives is the text, an error page's included. The connection is
    // made within 2 s, and the answer waited for 4 s at a time, 6 s in all.
    const platform::HttpReply reply = prog_.services.network.get(url, 2000, 4000, 6000, textLimitBytes);
    if (tooLarge) *tooLarge = reply.tooLarge;
    if (reply.status == 0 && !reply.ok) return QString();
    return QString::fromUtf8(reply.body);
}

QString StartUp::newsTooLargeMessage() const
{
    return QStringLiteral("The news on the website is larger than %1, so Gallivex does not show it.")
        .arg(core::SizeText(textLimitBytes));
}

void StartUp::showNewsPage(const QString& news, int boldChars)
{
    frmMain& f = prog_.form();
    prog_.tools().HidePanelForReport();
    f.fraVerify->setEnabled(true);
    f.fraList->setEnabled(false);
    prog_.g.intPageShown = 1;
    prog_.shell().DisableFormButtons();
    f.fraVerify->raise();
    f.fraVerify->setTitle(QStringLiteral("Gallivex News"));
    f.fraVerify->repaint();
    if (boldChars == 9) BeepSignal(prog_);
    f.rtfVerify->setPlainText(news);
    tools::Tools::EmboldenRange(f.rtfVerify, 0, qMin<int>(boldChars, news.size()));
    tools::Tools::CaretToStart(f.rtfVerify);
}

void StartUp::writeNewsDate(const QDate& d)
{
    Globals& g = prog_.g;
    g.dteNews = d;
    core::WriteOption(prog_.ini, g.strOptionsIni, g, &Globals::dteNews);
    core::SaveOptions(prog_);
}

bool StartUp::closedDuringFetch()
{
    // A close asked for while the news was on its way waits behind the fetch:
    // it goes first, so news closed unseen is neither shown nor marked as read.
    // An end asked for from outside waits for the whole command (or the start's
    // last steps) before it closes the window; news it would close is not shown either.
    QCoreApplication::processEvents();
    return closing_ || prog_.ended() || !prog_.mainWindow || (termination_ && termination_->pending());
}

void StartUp::NewsAtStart()
{
    Globals& g = prog_.g;
    platform::WaitCursor wait;
    try {
        bool tooLarge = false;
        g.strNews = GetURLText(core::WebSite(prog_) + QStringLiteral("/news.txt"), &tooLarge);
        if (closedDuringFetch()) return;
        if (g.strNews.isEmpty()) {
            wait.Restore();
            // A pointer still busy from the start shows normal for the message.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const auto normal = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            prog_.MsgBox(tooLarge ? newsTooLargeMessage()
                                  : QStringLiteral("Unable to retrieve news.  This may mean that you are not connected "
                                                   "to the Internet or there is a problem with the website."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Gallivex News"));
            return;
        }
        QDate newsDate(1899, 12, 30);  // news marked ";" is shown whatever the next news' date
        if (g.strNews.mid(8, 1) != QLatin1String(";")) {
            newsDate = NewsDate(g.strNews);
            if (newsDate.daysTo(g.dteNews) >= 0) return;
        }
        showNewsPage(g.strNews, 9);
        if (!g.blnUseLinks) prog_.form().cmdGameList->setFocus();
        writeNewsDate(newsDate);
    } catch (const std::exception&) {
        // The news is a courtesy: nothing it meets stops the start.
    }
}

void StartUp::News()
{
    Globals& g = prog_.g;
    QCoreApplication::processEvents();
    // The pointer is back to normal before any message shows.
    platform::WaitCursor wait;
    try {
        g.strNews.clear();
        bool tooLarge = false;
        g.strNews = GetURLText(core::WebSite(prog_) + QStringLiteral("/news.txt"), &tooLarge);
        if (closedDuringFetch()) return;
        if (g.strNews.isEmpty()) {
            wait.Restore();
            prog_.MsgBox(tooLarge ? newsTooLargeMessage()
                                  : QStringLiteral("Unable to retrieve news.  This may mean that you are not connected "
                                                   "to the Internet or there is a problem with the website."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Gallivex News"));
            return;
        }
        const QDate newsDate = NewsDate(g.strNews);
        showNewsPage(g.strNews, 8);
        writeNewsDate(newsDate);
        if (!g.blnUseLinks) prog_.form().cmdGameList->setFocus();
        prog_.form().fraScroll->setToolTip(QString());
    } catch (const std::exception& e) {
        wait.Restore();
        prog_.MsgBox(core::ErrorMessage(u"News", QString::fromUtf8(e.what()), core::ErrorIn::Small),
                     platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Gallivex News"));
    }
}

void StartUp::Updates()
{
    const QString title = QStringLiteral("Check For Update");
    QCoreApplication::processEvents();
    try {
        const QVersionNumber own = QVersionNumber::fromString(Program::ProgramVersion());
        QString page;
        bool tooLarge = false;
        {
            platform::WaitCursor wait;
            page = GetURLText(core::WebSite(prog_) + QStringLiteral("/index.html"), &tooLarge);
        }
        if (page.isEmpty()) {
            prog_.MsgBox(tooLarge ? QStringLiteral("Error checking for updates.  The page on the website is larger "
                                                   "than %1.")
                                        .arg(core::SizeText(textLimitBytes))
                                  : QStringLiteral("Error checking for updates.  This may mean that you are not "
                                                   "connected to the Internet or there is a problem with the website."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, title);
            return;
        }
        const int at = page.indexOf(QStringLiteral("Version "), 999);
        if (at < 0) return;  // no version on the page: nothing to say
        const int from = at + 8;
        const int end = page.indexOf(QStringLiteral("<br>"), from);
        if (end < 0) throw std::runtime_error("the version on the page has no end");
        const QString text = page.mid(from, end - from).trimmed();
        const QVersionNumber web = QVersionNumber::fromString(text);
        lngWebVersion = 0;
        for (int part : web.segments()) lngWebVersion = lngWebVersion * 10 + part;
        if (web.isNull() || web.normalized().segments().isEmpty()) return;
        const int cmp = QVersionNumber::compare(web, own);
        if (cmp > 0)
            prog_.MsgBox(QStringLiteral("There is a new version of Gallivex available.\r\nYou can get it from ") +
                             core::WebSite(prog_) + QStringLiteral("."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, title);
        else if (cmp < 0)
            prog_.MsgBox(QStringLiteral("You are running a newer version of Gallivex than the one available on the "
                                        "website."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, title);
        else
            prog_.MsgBox(QStringLiteral("No updates available.  You are running the current version of Gallivex."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, title);
    } catch (const std::exception& e) {
        prog_.MsgBox(core::ErrorMessage(u"Updates", QString::fromUtf8(e.what()), core::ErrorIn::Small),
                     platform::Icon::Information, platform::Buttons::Ok, 1, title);
    }
}

}  // namespace app

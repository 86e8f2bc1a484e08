/*
 * Builds the texts shown about work that could not be written: the question the application's end
 * asks, and the sentence telling what quitting loses while another Orvel holds the home. Both sum
 * every project's answers and edits with totalLost and phrase the counts through answersAndEdits,
 * which names only the parts that are not zero.
 */
#include "Orvel/app/UnsavedQuestion.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include "Orvel/state/LanguageNames.h"
#include "Orvel/state/LostWork.h"

namespace orvel {
namespace {

// Looks up in the "TranslatorApp" context rather than one of its own, so these strings are
// translated along with the application object's.
QString tr(const char* text) {
    return QCoreApplication::translate("TranslatorApp", text);
}

// "350 answers and 2 edits", naming only what there is.
QString answersAndEdits(int answers, int edits) {
    // A default QLocale follows the application's default locale, so 1200 may read "1,200" or "1
    // 200".
    const QLocale locale;
    const QString answered = (answers == 1 ? tr("1 answer") : tr("%1 answers").arg(locale.toString(answers)));
    const QString edited = (edits == 1 ? tr("1 edit") : tr("%1 edits").arg(locale.toString(edits)));
    // Answers are checked first: (0, 3) gives "3 edits", (350, 0) gives "350 answers", and (0, 0)
    // gives "0 edits".
    if (answers == 0)
        return edited;
    return edits == 0 ? answered : tr("%1 and %2").arg(answered, edited);
}

// What the projects `unsaved` lack, together.
LostWork totalLost(const std::vector<Workspace::UnsavedProject>& unsaved) {
    // A project that lacks only the rest of its files (0 answers, 0 edits) adds nothing to the
    // sums.
    LostWork total;
    for (const Workspace::UnsavedProject& project : unsaved) {
        total.answers += project.answers;
        total.edits += project.edits;
    }
    return total;
}

} // namespace

QString lostOnQuit(const std::vector<Workspace::UnsavedProject>& unsaved) {
    const auto [answers, edits] = totalLost(unsaved);
    QStringList projects;
    for (const Workspace::UnsavedProject& project : unsaved) {
        // Projects that lost no answers or edits stay out of the list, so the parenthesis names
        // only where something is lost.
        if (project.answers + project.edits > 0)
            projects << tr("%1 in %2")
                            .arg(QString::fromStdString(project.app),
                                 QString::fromStdString(displayName(project.language)));
    }
    // An empty `unsaved` also ends here, since its totals are zero.
    if (answers + edits == 0)
        return tr("Quit it, and nothing is lost: every answer and edit it holds is saved.");
    return tr("Quit it, and what it has not saved is lost: %1 (%2), and any answer a translation under way "
              "still brings. The other keeps its work.")
        .arg(answersAndEdits(answers, edits), projects.join(QStringLiteral(", ")));
}

Question unsavedQuestion(const std::vector<Workspace::UnsavedProject>& unsaved) {
    const auto [answers, edits] = totalLost(unsaved);
    QStringList lines;
    for (const Workspace::UnsavedProject& project : unsaved) {
        const QString app = QString::fromStdString(project.app);
        const QString language = QString::fromStdString(displayName(project.language));
        const QString error = QString::fromStdString(project.error);
        // A project file that holds every translation may still lack the rest: the overlay the app loads,
        // the English recorded for the next update.
        lines << (project.answers + project.edits == 0
                      ? tr("%1 in %2, every answer and edit saved, but not all the rest: %3")
                            .arg(app, language, error)
                      : tr("%1 in %2, %3 not saved: %4")
                            .arg(app, language, answersAndEdits(project.answers, project.edits), error));
    }
    // The sentence about Quit Anyway uses the totals over all projects, while each line above
    // carries that project's own counts and error.
    const QString choice = answers + edits == 0
                               ? tr("Quit Anyway loses no answers or edits.")
                               : tr("Quit Anyway loses %1.").arg(answersAndEdits(answers, edits));
    // Try Again comes first as the default button; TranslatorApp::end writes again only when that
    // default is the answer.
    return {{tr("Some answers and edits could not be saved"),
             lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + choice + QLatin1Char(' ') +
                 tr("Make room on the disk or fix the folder, then choose Try Again.")},
            tr("Try Again"),
            tr("Quit Anyway")};
}

} // namespace orvel

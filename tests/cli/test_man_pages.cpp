// The installed manual pages list every option the programs take, and refer
// only to pages that are installed with them.
#include "cli/Arguments.h"
#include "emulator/EmulatorCommandLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace veltra {
namespace {

const QString kPages = QStringLiteral(VELTRA_MAN_PAGES);

QString Page(const QString& name)
{
    // A page that fails to open records a failure but still returns the empty text readAll gives,
    // so the later checks also fail instead of the test crashing.
    QFile file(kPages + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// "--name" words of a help text.
QSet<QString> Options(const QString& help)
{
    QSet<QString> names;
    // A name needs at least two letters after the dashes and must end in a letter, so
    // "--usb-frames," yields "--usb-frames", while "--x" or a bare "--" is skipped.
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*[a-z]"));
    for (auto it = option.globalMatch(help); it.hasNext();)
        names.insert(it.next().captured());
    return names;
}

void ExpectListed(const QSet<QString>& options, const QString& page)
{
    const QString text = Page(page);
    // An empty set would make the loop below pass with nothing checked.
    ASSERT_FALSE(options.isEmpty());
    for (const QString& option : options) {
        QString escaped = option;
        // Manual page source writes hyphens as "\-", so "--flash-from" is looked up as
        // "\-\-flash\-from".
        escaped.replace("-", "\\-");
        EXPECT_TRUE(text.contains(escaped))
            << page.toStdString() << " lacks " << option.toStdString();
    }
}

TEST(ManPages, ListEveryOption)
{
    // Starts from the general help and appends each listed command's own help, so options of every
    // subcommand are gathered together.
    QString help = QString::fromStdString(cli::HelpText(std::nullopt));
    for (const std::vector<std::string>& command :
         std::vector<std::vector<std::string>>{{"list"},
                                               {"status"},
                                               {"get"},
                                               {"set"},
                                               {"preset", "list"},
                                               {"preset", "store"},
                                               {"effect", "load"},
                                               {"eq", "import"},
                                               {"eq", "export"},
                                               {"serve"},
                                               {"factory-default"}}) {
        std::vector<std::string> args{"help"};
        args.insert(args.end(), command.begin(), command.end());
        const auto parsed = cli::ParseArguments(args);
        // Only an Invocation carries helpOn; any other parse result means "help <command>" was
        // rejected, which fails the test.
        const auto* inv = std::get_if<cli::Invocation>(&parsed);
        ASSERT_NE(inv, nullptr) << command[0];
        help += QString::fromStdString(cli::HelpText(inv->helpOn));
    }
    ExpectListed(Options(help), "veltra.1");

    const emulator::EmulatorCommandLine emulatorHelp =
        emulator::ParseEmulatorCommandLine({"veltra-amp-emulator", "--help"});
    ASSERT_EQ(emulatorHelp.outcome, emulator::EmulatorCommandLine::Help);
    const QSet<QString> emulatorOptions = Options(QString::fromStdString(emulatorHelp.message));
    // These two known options prove the pattern actually reads this help text, not just that some
    // words matched.
    EXPECT_TRUE(emulatorOptions.contains("--usb-frames"));
    EXPECT_TRUE(emulatorOptions.contains("--flash-from"));
    ExpectListed(emulatorOptions, "veltra-amp-emulator.1");
}

TEST(ManPages, ReferOnlyToInstalledPages)
{
    const QSet<QString> installed{"veltra", "veltra-image", "veltra-amp-emulator"};
    // Matches lines such as ".BR veltra\-image (1)", capturing the page name and its one-digit
    // section.
    const QRegularExpression reference(QStringLiteral("^\\.BR ([^ ]+) \\((\\d)\\)"),
                                       QRegularExpression::MultilineOption);
    for (const QString& name : installed) {
        const QString page = Page(name + ".1");
        // Only the text from the SEE ALSO heading onward is scanned.
        const int seeAlso = page.indexOf(".SH SEE ALSO");
        ASSERT_GE(seeAlso, 0) << name.toStdString();
        int references = 0;
        // The loop increment counts each match for the comparison below.
        for (auto it = reference.globalMatch(page.mid(seeAlso)); it.hasNext(); ++references) {
            const auto match = it.next();
            // Dropping backslashes turns "veltra\-image" into "veltra-image" for the lookup.
            const QString target = match.captured(1).remove('\\');
            // A reference must name another installed page, never the page itself, in section 1.
            EXPECT_TRUE(installed.contains(target) && target != name && match.captured(2) == "1")
                << name.toStdString() << " refers to " << match.captured(0).toStdString();
        }
        // Every reference is one the pattern above reads.
        EXPECT_EQ(references, page.mid(seeAlso).count(".BR")) << name.toStdString();
    }
}

} // namespace
} // namespace veltra

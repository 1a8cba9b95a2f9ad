/*
 * Reads the update document as a stream and collects the packages whose version is above the
 * installed one. parseUpdateInfo hands the document to a Parser, whose run() looks for os elements
 * of the wanted type. Each updater in them is judged by its attributes first, and just the newer
 * ones have their children read for file, release notes and flags. A package joins the list once
 * its element has been read to the end without an error.
 */
#include "update/UpdateInfoParser.h"

#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

enum class Mode { Firmware, Software };

bool sameWord(QStringView a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A version or condition value: hexadecimal, 0 when missing or not a number.
uint32_t hexValue(QStringView text)
{
    bool ok = false;
    // Base 16 also accepts a 0x prefix: "1020000" gives 0x01020000. A value beyond 32 bits fails
    // the conversion and becomes 0, which can't be newer than an installed version.
    const uint value = text.toString().trimmed().toUInt(&ok, 16);
    return ok ? value : 0;
}

// Boot, Main, Sub in any case -> 0, 1, 2; anything else -> -1.
int firmwarePart(QStringView name)
{
    // The order matters: the position found here is used as an index into the installed versions.
    static const char *const names[] = {"boot", "main", "sub"};
    for (int i = 0; i < 3; ++i)
        if (sameWord(name, QLatin1StringView(names[i])))
            return i;
    return -1;
}

// Holds references to the installed versions and the environment, so both have to outlive run().
// The read methods begin on an opening tag and stop on its closing tag. One that stopped early or
// ran past it would make its caller's readNextStartElement loop misread the siblings that follow.
class Parser
{
public:
    Parser(const QByteArray &document, const InstalledVersions &installed,
           const UpdateEnvironment &env)
        : m_reader(document), m_installed(installed), m_env(env)
    {}

    UpdatePackageList run()
    {
        // The root is not checked: every token is walked, and `os` elements
        // are read wherever they are.
        while (!m_reader.atEnd()) {
            m_reader.readNext();
            if (m_reader.isStartElement() && m_reader.name() == QLatin1StringView("os")) {
                // Several os elements may match; their packages all go into the same list. One
                // that doesn't match is skipped whole, so nothing nested in it is looked at.
                if (m_reader.attributes()
                        .value(QLatin1StringView("type"))
                        .compare(m_env.osType, Qt::CaseInsensitive)
                    == 0)
                    readOs();
                else
                    m_reader.skipCurrentElement();
            }
        }
        // A reader error also makes atEnd() true, so a malformed document ends the loop and
        // returns what was collected up to then.
        return m_packages;
    }

private:
    void readOs()
    {
        while (m_reader.readNextStartElement()) {
            if (m_reader.name() == QLatin1StringView("updater"))
                readUpdater();
            else
                m_reader.skipCurrentElement();
        }
    }

    void readUpdater()
    {
        // Taken while the reader stands on the opening tag, because readChildren moves it on.
        const QXmlStreamAttributes attributes = m_reader.attributes();
        const QStringView type = attributes.value(QLatin1StringView("type"));
        const QString key = attributes.value(QLatin1StringView("key")).toString();
        const QString ver = attributes.value(QLatin1StringView("ver")).toString();
        const QString name = attributes.value(QLatin1StringView("name")).toString();

        UpdatePackage package;
        QStringList perPart;
        QString defaultName = key;
        // Left unset here: both branches that go on to readChildren assign it, and the remaining
        // paths return first.
        Mode mode;

        if (sameWord(type, QLatin1StringView("firmware"))) {
            mode = Mode::Firmware;
            package.isFirmware = true;
            package.version = ver;
            if (!key.contains(QLatin1Char('+'))) {
                const int part = firmwarePart(key);
                // The part test has to come first, since -1 is no valid index. An equal version is
                // not newer and is skipped.
                if (part < 0 || hexValue(ver) <= m_installed[part]) {
                    m_reader.skipCurrentElement();
                    return;
                }
            } else {
                // A combined key pairs its parts with ver1, ver2 and so on by position: in
                // "Boot+Main", ver1 belongs to Boot and ver2 to Main. Empty parts are dropped
                // before counting, so they use up no number.
                const QStringList parts = key.split(QLatin1Char('+'), Qt::SkipEmptyParts);
                QStringList newerNames;
                QStringList newerValues;
                for (int i = 0; i < parts.size(); ++i) {
                    const QString attribute = QStringLiteral("ver%1").arg(i + 1);
                    const QString value = attributes.value(attribute).toString();
                    const int part = firmwarePart(parts.at(i));
                    if (part < 0 || hexValue(value) <= m_installed[part])
                        continue;
                    // The attribute name is kept because a child element of the same name carries
                    // the flags of that part.
                    perPart << attribute;
                    newerNames << parts.at(i);
                    newerValues << value;
                }
                if (perPart.isEmpty()) {
                    m_reader.skipCurrentElement();
                    return;
                }
                // With the key "Boot+Main+Sub" and just ver1 and ver3 newer, the name becomes
                // "Firmware (Boot/Sub)" and the version holds the values of ver1 and ver3 joined
                // by "/".
                defaultName = QStringLiteral("Firmware (") + newerNames.join(QLatin1Char('/'))
                    + QLatin1Char(')');
                package.version = newerValues.join(QLatin1Char('/'));
            }
        } else if (sameWord(type, QLatin1StringView("software"))) {
            mode = Mode::Software;
            package.version = ver;
            bool newer = false;
            if (sameWord(key, QLatin1StringView("driver"))) {
                newer = hexValue(ver) > m_installed[InstalledVersions::Driver];
            } else if (sameWord(key, QLatin1StringView("tools"))) {
                // The tools package is judged by two values, ver1 against the driver and ver2
                // against the application. One newer value is enough, and "ver" itself is not
                // compared, though it is what the package reports as its version.
                if (hexValue(attributes.value(QLatin1StringView("ver1")))
                    > m_installed[InstalledVersions::Driver])
                    perPart << QStringLiteral("ver1");
                if (hexValue(attributes.value(QLatin1StringView("ver2")))
                    > m_installed[InstalledVersions::Application])
                    perPart << QStringLiteral("ver2");
                newer = !perPart.isEmpty();
            }
            // Also reached by a software key other than driver or tools, for which newer stays
            // false.
            if (!newer) {
                m_reader.skipCurrentElement();
                return;
            }
        } else {
            m_reader.skipCurrentElement();
            return;
        }

        // perPart names the parts found newer, so flags belonging to the others are not read.
        readChildren(mode, perPart, package);
        // A package the reader did not finish is not taken.
        if (m_reader.hasError() || package.file.isEmpty())
            return;
        package.name = name.isEmpty() ? defaultName : name;
        m_packages.append(package);
    }

    void readChildren(Mode mode, const QStringList &perPart, UpdatePackage &package)
    {
        // The English texts are kept aside because a matching language may still follow. They fill
        // in after the loop, and just where the chosen text is still empty.
        QString englishFile;
        QString englishNotes;
        while (m_reader.readNextStartElement()) {
            const QStringView element = m_reader.name();
            if (element == QLatin1StringView("file")) {
                readLanguageText(package.file, englishFile);
            } else if (element == QLatin1StringView("releaseNotes")) {
                readLanguageText(package.releaseNotes, englishNotes);
            } else if (element == QLatin1StringView("flag")) {
                // A flag directly under the updater has no installed version to compare with, so
                // its condition is tested against 0: "gt" then can't hold, while "lt" holds for a
                // value above 0.
                readFlag(0, package.flags);
            } else if (perPart.contains(element.toString())) {
                // Looked up before the inner loop moves the reader, while element still names the
                // part.
                const uint32_t installed = installedOfPart(mode, element);
                while (m_reader.readNextStartElement()) {
                    if (m_reader.name() == QLatin1StringView("flag"))
                        readFlag(installed, package.flags);
                    else
                        m_reader.skipCurrentElement();
                }
            } else {
                m_reader.skipCurrentElement();
            }
        }
        if (package.file.isEmpty())
            package.file = englishFile;
        if (package.releaseNotes.isEmpty())
            package.releaseNotes = englishNotes;
    }

    // The installed value a per-part element "verN" is compared with.
    uint32_t installedOfPart(Mode mode, QStringView element) const
    {
        // The digits after "ver" select the version: "ver2" gives 2, which for firmware is index
        // 1.
        const int n = element.mid(3).toInt();
        if (mode == Mode::Firmware)
            return n >= 1 && n <= 3 ? m_installed[n - 1] : 0;
        // The same pairing as for the tools package in readUpdater: ver1 is the driver, ver2 the
        // application.
        if (n == 1)
            return m_installed[InstalledVersions::Driver];
        if (n == 2)
            return m_installed[InstalledVersions::Application];
        return 0;
    }

    // A matching language (or none) takes the text, a later match replacing an
    // earlier one; "en" is kept as the fallback.
    void readLanguageText(QString &chosen, QString &english)
    {
        // The attribute has to be read first, as readElementText moves on to the closing tag.
        const QString lang = m_reader.attributes().value(QLatin1StringView("lang")).toString();
        // A child element inside the text raises a reader error, and readUpdater then drops the
        // package.
        const QString text = m_reader.readElementText().trimmed();
        if (lang.isEmpty() || lang.compare(m_env.language, Qt::CaseInsensitive) == 0)
            chosen = text;
        else if (sameWord(lang, QLatin1StringView("en")))
            english = text;
    }

    void readFlag(uint32_t installed, PackageFlags &flags)
    {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        // One condition at most is tested, the first present in the order gt, ge, lt, le, eq; a
        // flag without any applies. With 0x01020000 installed, gt="1010000" applies and
        // lt="1010000" does not.
        bool applies = true;
        if (attributes.hasAttribute(QLatin1StringView("gt")))
            applies = installed > hexValue(attributes.value(QLatin1StringView("gt")));
        else if (attributes.hasAttribute(QLatin1StringView("ge")))
            applies = installed >= hexValue(attributes.value(QLatin1StringView("ge")));
        else if (attributes.hasAttribute(QLatin1StringView("lt")))
            applies = installed < hexValue(attributes.value(QLatin1StringView("lt")));
        else if (attributes.hasAttribute(QLatin1StringView("le")))
            applies = installed <= hexValue(attributes.value(QLatin1StringView("le")));
        else if (attributes.hasAttribute(QLatin1StringView("eq")))
            applies = installed == hexValue(attributes.value(QLatin1StringView("eq")));
        if (!applies) {
            m_reader.skipCurrentElement();
            return;
        }
        while (m_reader.readNextStartElement()) {
            const QStringView element = m_reader.name();
            if (element == QLatin1StringView("packNo")) {
                bool ok = false;
                const int number = m_reader.readElementText().trimmed().toInt(&ok);
                // Text that isn't a number is ignored, but its element has been consumed, so the
                // loop can go on.
                if (ok) {
                    flags.packNumbers.append(number);
                    flags.mask |= PackageFlags::kHasPackNumbers;
                }
            } else if (element == QLatin1StringView("group")) {
                readGroup(flags);
            } else if (element == QLatin1StringView("manual")) {
                // The presence of the element is enough; its content is skipped.
                flags.mask |= PackageFlags::kManual;
                m_reader.skipCurrentElement();
            } else {
                m_reader.skipCurrentElement();
            }
        }
    }

    void readGroup(PackageFlags &flags)
    {
        int number = -1;
        int order = -1;
        bool hasNumber = false;
        bool hasOrder = false;
        while (m_reader.readNextStartElement()) {
            const bool isNumber = m_reader.name() == QLatin1StringView("no");
            const bool isOrder = m_reader.name() == QLatin1StringView("order");
            if (!isNumber && !isOrder) {
                m_reader.skipCurrentElement();
                continue;
            }
            bool ok = false;
            const int value = m_reader.readElementText().trimmed().toInt(&ok);
            if (!ok)
                continue;
            if (isNumber) {
                number = value;
                hasNumber = true;
            } else {
                order = value;
                hasOrder = true;
            }
            // "no" and "order" may come in either sequence, and the pair is stored once both are
            // known. The values stay set, so no 1, order 2, no 3 stores group 1 with order 2 and
            // then group 3 with order 2.
            if (hasNumber && hasOrder) {
                if (!flags.groups.contains(number))
                    flags.groups.insert(number, order);
                flags.mask |= PackageFlags::kInGroup;
            }
        }
    }

    QXmlStreamReader m_reader;
    const InstalledVersions &m_installed;
    const UpdateEnvironment &m_env;
    UpdatePackageList m_packages;
};

} // namespace

UpdateEnvironment UpdateEnvironment::current()
{
    UpdateEnvironment env;
    // The pointer size is that of the build, so a 32-bit build asks for linux32 on a 64-bit system
    // too.
    env.osType = sizeof(void *) == 8 ? QStringLiteral("linux64") : QStringLiteral("linux32");
    const QString locale = QLocale::system().name();
    const qsizetype cut = locale.indexOf(QLatin1Char('_'));
    // "de_DE" becomes "de"; a name without "_", such as "C", is kept whole.
    env.language = cut < 0 ? locale : locale.left(cut);
    return env;
}

UpdatePackageList parseUpdateInfo(const QByteArray &document, const InstalledVersions &installed,
                                  const UpdateEnvironment &environment)
{
    return Parser(document, installed, environment).run();
}

#pragma once

#include <QLocale>
#include <QTranslator>

// The toolkit's (":/qt_ja.qm") and the program's (":/tr_ja.qm") Japanese
// catalogues, installed only when the locale's language is Japanese. Lives as
// long as the application uses translated texts.
class JapaneseTranslators
{
public:
    static constexpr char kToolkitCatalogue[] = ":/qt_ja.qm";
    static constexpr char kProgramCatalogue[] = ":/tr_ja.qm";

    JapaneseTranslators() = default;
    ~JapaneseTranslators();

    JapaneseTranslators(const JapaneseTranslators &) = delete;
    JapaneseTranslators &operator=(const JapaneseTranslators &) = delete;

    // Needs the application object. Returns whether anything was installed.
    bool install(const QLocale &locale = QLocale());

    bool toolkitInstalled() const { return m_toolkitInstalled; }
    bool programInstalled() const { return m_programInstalled; }

private:
    QTranslator m_toolkit;
    QTranslator m_program;
    bool m_toolkitInstalled = false;
    bool m_programInstalled = false;
};

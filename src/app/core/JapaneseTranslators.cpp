#include "JapaneseTranslators.h"

#include <QCoreApplication>

JapaneseTranslators::~JapaneseTranslators()
{
    if (m_programInstalled)
        QCoreApplication::removeTranslator(&m_program);
    if (m_toolkitInstalled)
        QCoreApplication::removeTranslator(&m_toolkit);
}

bool JapaneseTranslators::install(const QLocale &locale)
{
    if (locale.language() != QLocale::Japanese)
        return false;
    // The program's own catalogue may be missing from a build; the toolkit's
    // then still translates the standard buttons.
    if (!m_toolkitInstalled && m_toolkit.load(QLatin1String(kToolkitCatalogue)))
        m_toolkitInstalled = QCoreApplication::installTranslator(&m_toolkit);
    if (!m_programInstalled && m_program.load(QLatin1String(kProgramCatalogue)))
        m_programInstalled = QCoreApplication::installTranslator(&m_program);
    return m_toolkitInstalled || m_programInstalled;
}

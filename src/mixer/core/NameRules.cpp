/*
 * Checks a proposed name in the order control characters, only spaces, length, and reports the
 * first rule it breaks as translated text.
 */
#include "mixer/NameRules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool isControl(QChar c)
{
    const QChar::Category category = c.category();
    // The test sees single UTF-16 units, so a character outside the basic plane, such as an emoji,
    // is refused through its surrogate halves.
    return category == QChar::Other_Control || category == QChar::Other_Format
        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph
        || category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned;
}

} // namespace

QString NameRules::normalised(const QString &name)
{
    return name.trimmed();
}

QString NameRules::problem(const QString &name)
{
    // This looks at the untrimmed name, so a trailing tab is refused although trimming would
    // remove it.
    if (std::any_of(name.begin(), name.end(), isControl))
        return QCoreApplication::translate("NameRules",
                                           "A name cannot contain control characters.");
    if (!name.isEmpty() && name.trimmed().isEmpty())
        return QCoreApplication::translate("NameRules", "A name cannot be only spaces.");
    // Spaces around the name do not count: twelve letters with a space on either side pass.
    if (normalised(name).size() > kMaxLength)
        return QCoreApplication::translate("NameRules", "A name has at most %1 characters.")
            .arg(kMaxLength);
    return {};
}

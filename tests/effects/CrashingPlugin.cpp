// A Qt plug-in that answers the effect interface's name in its metadata and
// kills the process while its library is being loaded (in a static
// constructor, before any of its code could be asked for anything).

#include <QObject>
#include <QtPlugin>

#include <cstdlib>

namespace {

struct DieOnLoad {
    DieOnLoad() { std::abort(); }
};
const DieOnLoad dieOnLoad;

} // namespace

class CrashingPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "IKXEffect/1.0")
};

#include "CrashingPlugin.moc"

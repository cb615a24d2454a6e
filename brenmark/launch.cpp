#include "brenmark/launch.h"

#include <QProcess>
#include <QRegularExpression>

namespace brenmark {
namespace {

// Qt names the failed system call before the system's reason
// ("execv: No such file or directory"); the user needs only the reason.
QString ReasonOf(const QString& errorString)
{
    static const QRegularExpression call(QStringLiteral("^[A-Za-z_]+: "));
    QString reason = errorString;
    reason.remove(call);
    return reason;
}

}  // namespace

StartResult StartProgram(const QString& program, const QString& directory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setWorkingDirectory(directory);
    StartResult result;
    result.started = process.startDetached();
    if (!result.started) {
        result.reason = ReasonOf(process.errorString());
    }
    return result;
}

}  // namespace brenmark

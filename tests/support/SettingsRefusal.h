#pragma once

#include <MessageService.h>
#include <SaveDialogPath.h>
#include <SettingsPipe.h>

#include <QFileInfo>
#include <QStringList>

// Prepares messages for an output chosen onto target and returns what the user is to be told:
// where the name leads to a file already there, the save dialog first asks about replacing it
// (answered Yes, so the refusal itself is what stops the output), then the refusal.
inline QStringList answerSettingsOutput(RecordingMessageService &messages, const SettingsTarget &target)
{
    const QFileInfo named(target.path);
    if (!named.exists())
        return {target.refusal()};
    messages.queueAnswer(IDYES);
    return {ReplaceQuestion(named.canonicalFilePath()), target.refusal()};
}

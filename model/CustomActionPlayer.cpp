#include "model/CustomActionPlayer.h"
#include "core/Options.h"

#include <mmsystem.h>

CustomActionPlayer::~CustomActionPlayer() = default;

void CustomActionPlayer::Play(const TimeRange& entry)
{
    if (!entry.IsCurrent())
        return;
    EString sound = Options::GetPlanSound();
    if (sound.IsEmpty())
        return;
    // SND_NODEFAULT: a file that cannot be played stays silent rather than ringing the default sound.
    PlaySoundW(sound.GetString(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

#include "audio/SongManager.h"

#include "flow/Levelmanager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace vl {

Ref<SongManager> SongManager::instance;

void SongManager::OnCreate() {
    if (instance && instance.Get() != this) {
        duplicate_ = true;
        scene().Destroy(entity());
        return;
    }
    instance = this;
    scene().KeepAcrossLoads(entity());
}

void SongManager::OnFrame() {
    if (duplicate_ || !source || source->isPlaying()) return;
    if (songs.empty()) {
        // Without songs there is nothing to play; say so once instead of every frame.
        if (!warnedEmpty_) Log::Warn("SongManager: the playlist is empty; no music plays");
        warnedEmpty_ = true;
        return;
    }
    const AudioClipPtr& song = songs[static_cast<size_t>(Random::Range(0, static_cast<int>(songs.size())))];
    source->SetClip(song);
    source->SetLoop(false);
    source->Play();
    if (SongName) {
        // Written into the text's own storage, which keeps its room from one song to the next.
        std::string& title = SongName->text;
        title.reserve(kTitleRoom);
        title.assign("Song : ");
        if (song) title.append(song->name());
    }
    // Looked up again only while there is none: a search walks every component of the city.
    if (songchoose && !level_) level_ = scene().FindComponent<Levelmanager>();
    if (songchoose && level_) songchoose->Play("SongChoose", 0, 0.01f);
}

}  // namespace vl

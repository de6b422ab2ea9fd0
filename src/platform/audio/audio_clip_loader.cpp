// The sound clip loader. Synthesised sounds live in the build's generated content folder, which
// the content folder lookup searches after the content folder itself.

#include "platform/audio/audio_clip.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_kinds.h"

namespace Audio {

void RegisterClipLoader() {
  Assets::RegisterLoader<AudioClip>("sound clip", &AudioClip::Decode);
  ContentKinds::AddAsset<AudioClip>("", ".wav");
  ContentKinds::AddAsset<AudioClip>("", ".ogg");
  // The synthesiser leaves its list of sounds (index.txt) beside them.
  ContentKinds::Reserve("audio", {".wav", ".ogg", ".txt"});
}

}  // namespace Audio

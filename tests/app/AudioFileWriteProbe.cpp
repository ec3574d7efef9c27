// Writes the music-light styles into AudioFile.json over and over, two
// versions by turns, until it is killed: the test kills it mid-write.
//   audio_file_write_probe PATH
#include <cstdio>
#include <string>

#include "app/CMainWnd.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const DuiLib::CDuiString path(argv[1]);
  CMainWnd window;  // never created: only its file methods run
  AudioStyleInfo styles;
  styles.names = {"第一组", "第二组", "第三组", "第四组"};
  Json::Value small(Json::objectValue);
  small["AudioLightInfo"] = AudioStyleToJson(styles);
  Json::Value large = small;
  for (int i = 0; i < 4000; ++i) large["Padding"].append("a long line of music-light padding " + std::to_string(i));
  if (window.Music().WriteAudioFileDevice(small, path) != 0) return 1;
  std::puts("ready");
  std::fflush(stdout);
  for (unsigned turn = 0;; ++turn) window.Music().WriteAudioFileDevice(turn % 2 ? small : large, path);
}

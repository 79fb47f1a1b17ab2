/*
 * Progress and settings accessors work directly on one in-memory record, so the next caller sees a
 * change at once, but nothing here writes a file. Flags go through KovMain's bit helpers, with the
 * enum value as bit position. The whole record leaves as bytes and comes in as a struct.
 */
#include "foundation/GlobalData.h"

#include "foundation/KovMain.h"

namespace tundra {

// Flag 101 is bit 5 of byte 12; FLAG_ID_NON gives an empty mask and changes nothing.
void GlobalData::SetFlag(FLAG_ID no) { KovMain::SetBitArray(g_saveData.flag, no); }
bool GlobalData::IsFlag(FLAG_ID no) { return KovMain::GetBitArray(g_saveData.flag, no); }
void GlobalData::SetBgNo(int no) { g_saveData.BgNo = no; }
int GlobalData::GetBgNo() { return g_saveData.BgNo; }
void GlobalData::ResetSaveData() { g_saveData.ResetSaveData(); }

bool GlobalData::IsAnswerFlag(int) { return true; }
bool GlobalData::IsMemoSaveFlag() { return true; }

void GlobalData::SetBGM(bool on) { g_saveData.bgm = on; }
bool GlobalData::GetBGM() { return g_saveData.bgm; }
void GlobalData::SetSE(bool on) { g_saveData.se = on; }
bool GlobalData::GetSE() { return g_saveData.se; }
void GlobalData::SetFps(int fps) { g_saveData.fps = fps; }
int GlobalData::GetFps() { return g_saveData.fps; }
void GlobalData::SetScriptSkipFlag(bool skip) { g_saveData.scriptSkip = skip; }
bool GlobalData::IsScriptSkip() { return g_saveData.scriptSkip; }
void GlobalData::SetLangChange(KOV_LANGUAGE language) { g_saveData.langChange = language; }
bool GlobalData::IsLangChange() { return g_saveData.langChange != KOV_LANGUAGE_NON; }
KOV_LANGUAGE GlobalData::GetLangChange() { return g_saveData.langChange; }

// Goes from true to false only; ResetSaveData does not bring it back.
void GlobalData::SetTitleFirst() { g_titleFirst = false; }
bool GlobalData::IsTitleFirst() { return g_titleFirst; }

std::vector<uint8_t> GlobalData::GetSaveBin() { return SaveData::SaveDataToByte(g_saveData); }
void GlobalData::SetSaveData(const SaveData& data) { g_saveData = data; }

}  // namespace tundra

/*
 * Runs the load and the save of the record as file jobs held in one slot. CheckLoadData is polled
 * until the read ends, then hands the record to GlobalData or puts refused bytes aside in
 * m_rejected. The next StartSaveData passes those bytes on with its write.
 */
#include "foundation/SaveFileJobs.h"

#include <string>

#include "foundation/GLOBAL_DATA_CONST.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"
#include "platform/core/Log.h"

namespace tundra {

void SaveFileJobs::StartLoadData() {
    auto file = std::make_unique<KovFile>();
    file->LoadFileData(GLOBAL_DATA_CONST::SAVE_DATA_FILE_NAME);
    SetFile(std::move(file));
    // Must follow SetFile, which clears it; set earlier, the poll would answer 1 at once and never
    // take the record.
    m_loading = true;
    m_rejected.reset();
}

int SaveFileJobs::CheckLoadData() {
    if (!m_loading) return 1;
    if (!m_file->IsEnd()) return 0;
    m_loading = false;
    const auto& bytes = m_file->GetData();
    if (!bytes) return 1;
    std::optional<SaveData> record = SaveData::SaveDataFromByte(*bytes);
    if (!record) {
        platform::Log::Warn("SAVE", "save.bin holds " + std::to_string(bytes->size()) +
                                        " bytes, too few for a record; it is not used");
        m_rejected = *bytes;
        return -1;
    }
    GlobalData::SetSaveData(*record);
    return 1;
}

void SaveFileJobs::StartSaveData() {
    auto file = std::make_unique<KovFile>();
    const std::string name = GLOBAL_DATA_CONST::SAVE_DATA_FILE_NAME;
    if (m_rejected) {
        file->SaveFileDataKeepingCopy(name, GlobalData::GetSaveBin(), name + KovFile::kDamagedSuffix,
                                      std::move(*m_rejected));
        // Moving the bytes out leaves the optional engaged, so without this the next save would
        // make a copy again.
        m_rejected.reset();
    } else {
        file->SaveFileData(name, GlobalData::GetSaveBin());
    }
    SetFile(std::move(file));
}

void SaveFileJobs::SetFile(std::unique_ptr<KovFile> file) {
    m_file = std::move(file);
    m_loading = false;
}

}  // namespace tundra

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/KovFile.h"

namespace tundra {

// A scene's current file job and the save-file operations on it; the scene base
// forwards to these. Replacing the job never stops the one before it.
class SaveFileJobs {
public:
    // Starts reading save.bin from the data folder as the current job.
    void StartLoadData();
    // Once per frame after StartLoadData: 0 still reading; 1 done, and either there was
    // no file (the current record stays) or the record read has replaced the current
    // one; -1 the file was too short to be a record (the current record stays).
    // Once it has answered 1 or -1, or another job has replaced the read, it answers 1
    // and leaves the record alone, so a late poll cannot roll progress back.
    int CheckLoadData();
    // Snapshots the current record now and writes it to save.bin in the background. The
    // first save after a rejected read first keeps the rejected bytes as
    // save.bin.damaged (replacing an older one), so the player's file is never replaced
    // without a copy; the record is not written if the copy cannot be.
    void StartSaveData();

    // Other file work of the scene (memo pages) shares the slot, so a scene can keep to
    // one job at a time.
    void SetFile(std::unique_ptr<KovFile> file);
    KovFile* GetFile() const { return m_file.get(); }
    // A job exists and has not ended.
    bool IsBusy() const { return m_file && !m_file->IsEnd(); }

private:
    std::unique_ptr<KovFile> m_file;
    bool m_loading = false;
    std::optional<std::vector<uint8_t>> m_rejected;  // kept by the next save
};

}  // namespace tundra

#pragma once
// The design store: saving the editing scene's design under a design name, and replacing it with a
// stored one. A part of the scene controller, which keeps SaveBlockFile and OpenBlockFile as its own
// operations and forwards them here.
//
// An open reads and checks the whole file before it touches the scene, so a file that cannot be
// opened leaves the design, its name, its selection and its history as they were.
#include <string>
#include <vector>

#include "files/DesignFile.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class SceneServices;

class DesignStore {
public:
    static constexpr const char* FILE_EXTENSION = DesignFile::kExtension;

    // What the store works with, handed over by the scene controller at start-up: the controller (the
    // selection, the catalogue, blocks, redraws and the history), the block group, the data folder and
    // the current design name, which a successful save or open sets.
    void Attach(SceneServices& services, platform::Ref<platform::SceneObject> groupBlock, const std::string& folder,
                std::string& fileName);

    // Releases the selection (committing pending moves to the history) and writes every placed block.
    // False, with "XML Save Error :..." in the log, when the name is refused or the file cannot be
    // written; the design name then stays as it was.
    bool SaveBlockFile(const std::string& fileName);
    // Replaces the design by the stored one and starts the history afresh. False, with "XML Load
    // Error :..." in the log and nothing changed, when the name is refused or the file cannot be read,
    // is not a design, or names a block template that does not exist.
    bool OpenBlockFile(const std::string& fileName);
    // Replaces the design by `blocks` (checked already: every id names a template) under the design
    // name `fileName` (empty: a new design), and starts the history afresh: what an open does once
    // its file is read.
    void ReplaceDesign(const std::vector<DesignFile::Block>& blocks, const std::string& fileName);

private:
    SceneServices* m_services = nullptr;
    platform::Ref<platform::SceneObject> m_groupBlock;
    const std::string* m_folder = nullptr;
    std::string* m_fileName = nullptr;
};

#pragma once

#include <QString>

#include <vector>

// The print templates and pictures of a transfer: the source's folders are first copied in
// full into staging folders beside the current ones (same file system); only after the
// database run committed does each current folder change place with its copy, so a folder
// holds either the old content or the new one, never a mixture.
class TransferFolders
{
public:
    struct Folder
    {
        QString source;   // the source company's folder; one that does not exist replaces nothing
        QString target;   // the current company's folder
        bool filesOnly;   // pictures: the files directly in the folder; templates: everything
    };

    explicit TransferFolders(std::vector<Folder> folders);
    ~TransferFolders();   // removes the staging folders that were not exchanged
    TransferFolders(const TransferFolders &) = delete;
    TransferFolders &operator=(const TransferFolders &) = delete;

    // The staging folder of a target: beside it, hidden, ".<name>.vyximport".
    static QString stagingFor(const QString &target);

    // Removes staging folders a cut-off run left, then copies every existing source folder into
    // its staging folder. Throws platform::Error on a failure, after removing what it made.
    void stage();
    // Exchanges each staged folder with its target and removes the old content. False when a
    // folder could not be exchanged (the folders before it are exchanged already); error says
    // which and why.
    bool exchange(QString *error);
    // Removes the staging folders.
    void discard();

private:
    std::vector<Folder> m_folders;
    std::vector<bool> m_staged;
};

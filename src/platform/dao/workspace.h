#pragma once

#include <QString>
#include <memory>

namespace strovel::dao {

class Database;
namespace detail {
class WorkspaceImpl;
}

// A workspace: the files opened in it share one transaction. Copies are handles to the same workspace.
class Workspace {
public:
    Workspace() = default; // an empty handle; IsValid() is false
    explicit Workspace(const QString& name);

    bool IsValid() const { return impl_ != nullptr; }
    QString Name() const;

    // Opens a database file. Exclusive keeps other programs from writing it while it is open; read-only refuses
    // every change. A missing, locked, damaged or foreign file raises an error and is left as it was.
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false);
    // Makes a new, empty database file (error 3204 when it exists) and opens it.
    Database CreateDatabase(const QString& path);

    // One transaction over every database of the workspace; nested calls nest (savepoints).
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionLevel() const;

    std::shared_ptr<detail::WorkspaceImpl> impl() const { return impl_; }

private:
    std::shared_ptr<detail::WorkspaceImpl> impl_;
};

} // namespace strovel::dao

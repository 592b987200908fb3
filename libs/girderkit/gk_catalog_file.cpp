// Reading a catalogue file: one shape per line, fields split at commas.
#include <cstdlib>
#include <string>

#include "gk_catalog_file.h"
#include "nrvutil/nrv_registry.h"
#include "nrvutil/nrv_string.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

CString Gk_CatalogPath(const char* fileName) {
  Nrv_Registry registry("Detail");
  CString dir = registry.GetString("Settings", "DataFilePath", "\\Planx\\steel\\");
  // Ensures a backslash before the file name. The empty test comes first because it guards the
  // index, and an empty setting becomes the root.
  if (dir.IsEmpty() || dir[dir.GetLength() - 1] != '\\') dir += '\\';
  return dir + fileName;
}

namespace gk {

double FieldValue(const CString& field) { return std::atof(field); }

bool ReadCatalogFile(const char* fileName, int fieldCount, const std::function<void(const CStringArray&)>& add) {
  std::string path = Gk_CatalogPath(fileName).str();
  // A path from the root names the root of the current drive.
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    const std::string cwd = planx::fs::current_directory();
    // With "D:\work" as the working directory, "\Planx\steel\zqPipe.txt" becomes
    // "D:\Planx\steel\zqPipe.txt"; without a drive letter there, C: is used.
    std::string drive = (cwd.size() >= 2 && cwd[1] == ':') ? cwd.substr(0, 2) : std::string("C:");
    path = drive + path;
  }
  std::ifstream in = planx::fs::open_in(path);
  if (!in.is_open()) return false;
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a CRLF file would leave a carriage return on the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CStringArray pieces;
    Nrv_String(line.c_str(), int(line.size())).GetSubStrings(pieces, ',');
    // A line with any other number of fields is skipped silently, so a true result does not mean
    // that a record was added.
    if (pieces.GetSize() == fieldCount) add(pieces);
  }
  return true;
}

}  // namespace gk

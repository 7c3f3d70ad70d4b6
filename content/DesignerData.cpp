/*
 * Looks up required keys in JSON and turns a missing one into a DataError, placed by At at the
 * caller's `where` and by Section at the key's own path.
 */
#include "content/DesignerData.h"

namespace wc {

void DataReader::Fail(const std::string& where, const std::string& what) const {
    throw DataError(file_ + ": " + where + ": " + what);
}

const Json& DataReader::At(const Json& j, const std::string& key, const std::string& where) const {
    if (!j.is_object() || !j.contains(key)) Fail(where, "missing \"" + key + "\"");
    // The reference points into `j`, so `j` must outlive it.
    return j.at(key);
}

const Json& DataReader::Section(const Json& j, const std::string& key, const std::string& parent) const {
    const std::string where = parent.empty() ? key : parent + "." + key;
    if (!j.is_object() || !j.contains(key)) Fail(where, "missing");
    return j.at(key);
}

} // namespace wc

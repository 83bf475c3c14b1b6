// The file a surface reader opens: the file store's copy when the store
// holds the name (deleted when the reader is done), else the named file
// itself, which is never deleted.
#pragma once

#include <cstdio>
#include <string>

#include "platform/demo_file_store.h"

namespace hf::geometry {

class store_file_source {
 public:
  explicit store_file_source(const std::string& name) {
    if (platform::extract_demo_file(name, copy_) > 0) path_ = copy_;
    else {
      copy_.clear();
      path_ = name;
    }
  }
  ~store_file_source() {
    if (!copy_.empty()) std::remove(copy_.c_str());
  }
  store_file_source(const store_file_source&) = delete;
  store_file_source& operator=(const store_file_source&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string copy_;
  std::string path_;
};

}  // namespace hf::geometry

#include "driver/document_target.h"

#include "common/error.h"

namespace vornix {
namespace {

constexpr char kStandardOutput[] = "-";

}  // namespace

DocumentTarget::DocumentTarget(const std::string& target, std::ostream& standardOutput,
                               unsigned threads)
    : target_(target) {
  if (target == kStandardOutput) {
    out_ = &standardOutput;
    return;
  }
  file_.emplace(target);
  if (!*file_) throw Error("can't open " + target + " file for output");
  if (threads > 1 && file_->replacesByRename()) earlier_.emplace(target);
  out_ = &*file_;
}

void DocumentTarget::finish() {
  if (!file_) {
    out_->flush();
    if (!*out_) throw Error("can't write standard output");
    return;
  }
  file_->prepare();
  if (!*file_) throw Error("can't write " + target_ + " file");
}

void DocumentTarget::commit(EarlierFiles* earlier) {
  if (!file_) return;
  if (earlier != nullptr && file_->replacesByRename()) earlier->hold(target_);
  file_->commit();
  if (!*file_) throw Error("can't write " + target_ + " file");
}

}  // namespace vornix

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

// Writes JSON text straight into a buffer, laid out as the reports lay out every value: two
// spaces of indent per level, `"key": value`, empty containers as `{}` and `[]`. Strings are
// written as UTF-8; control characters are escaped and every ill-formed UTF-8 sequence becomes
// U+FFFD. `depth` is the indent level the first value starts at.
class JsonWriter {
 public:
  JsonWriter(std::string& text, int depth) : text_(text), depth_(depth) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  // The key of the next member of the open object; its value follows.
  void key(std::string_view name);

  void value(std::string_view text);
  void value(const char* text) { value(std::string_view(text)); }
  void value(std::uint64_t number);
  void value(std::int64_t number);
  void value(std::uint32_t number) { value(std::uint64_t{number}); }
  void value(int number) { value(std::int64_t{number}); }
  void value(bool flag);
  void null();

  template <typename T>
  void member(std::string_view name, const T& v) {
    key(name);
    value(v);
  }

 private:
  void beforeValue();
  // Marks the open container as having an item: true when one came before (a comma is due).
  bool nextItem();
  void open(char bracket);
  void close(char bracket);
  // A line end, after a comma when `comma`, and the indentation of the current level.
  void lineBreak(bool comma);

  std::string& text_;
  int depth_;
  int level_ = 0;
  std::uint64_t hasItems_ = 0;  // bit n: the container open at level n has an item
  bool afterKey_ = false;
};

}  // namespace vornix

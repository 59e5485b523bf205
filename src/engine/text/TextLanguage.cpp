#include "engine/text/TextLanguage.h"

namespace engine {
namespace {

struct State {
    std::string tag;
    uint64_t version = 1;  // never 0, so a label holding 0 always builds first
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void TextLanguage::Set(std::string tag) {
    Current().tag = std::move(tag);
    ++Current().version;
}

const std::string& TextLanguage::Get() {
    return Current().tag;
}

uint64_t TextLanguage::Version() {
    return Current().version;
}

}  // namespace engine

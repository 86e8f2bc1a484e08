#include "Orvel/state/LostWork.h"

namespace orvel {
namespace {

// Calls `differs` with the held value of every key whose value the two maps do not share (null for a key
// only `stored` has).
template <class Map, class Differs> void eachDifference(const Map& held, const Map& stored, Differs differs) {
    auto kept = held.begin();
    auto written = stored.begin();
    while (kept != held.end() || written != stored.end()) {
        if (written == stored.end() || (kept != held.end() && kept->first < written->first)) {
            differs(&kept->second);
            ++kept;
        } else if (kept == held.end() || written->first < kept->first) {
            differs(nullptr);
            ++written;
        } else {
            if (!(kept->second == written->second))
                differs(&kept->second);
            ++kept;
            ++written;
        }
    }
}

} // namespace

LostWork lostWork(const TranslationProject& held, const TranslationProject& stored) {
    LostWork lost;
    eachDifference(held.translations, stored.translations, [&lost](const StringTranslation* translation) {
        ++(translation && translation->origin == StringTranslation::Origin::model ? lost.answers
                                                                                  : lost.edits);
    });
    eachDifference(held.terms, stored.terms, [&lost](const std::string*) { ++lost.edits; });
    if (!(held.style == stored.style))
        ++lost.edits;
    return lost;
}

} // namespace orvel

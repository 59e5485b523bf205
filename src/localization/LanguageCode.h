#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

// Every language code in the order that fixes its number: N (no language) is 0
// and the rest count up from 1. Regional variants follow their language at once.
// The numbers are stored data (JSON may give a code as a number): append new
// codes at the end, never reorder.
// clang-format off
#define KESTRUNE_LANGUAGE_CODES(X) \
    X(N) X(AA) X(AB) X(AF) X(AM) X(AR) X(AR_SA) X(AR_EG) X(AR_DZ) X(AR_YE) \
    X(AR_JO) X(AR_KW) X(AR_BH) X(AR_IQ) X(AR_MA) X(AR_LY) X(AR_OM) X(AR_SY) X(AR_LB) X(AR_AE) \
    X(AR_QA) X(AS) X(AY) X(AZ) X(BA) X(BE) X(BG) X(BH) X(BI) X(BN) \
    X(BO) X(BR) X(CA) X(CO) X(CS) X(CY) X(DA) X(DE) X(DE_AT) X(DE_LI) \
    X(DE_CH) X(DE_LU) X(DZ) X(EL) X(EN) X(EN_US) X(EN_AU) X(EN_NZ) X(EN_ZA) X(EN_CB) \
    X(EN_TT) X(EN_GB) X(EN_CA) X(EN_IE) X(EN_JM) X(EN_BZ) X(EO) X(ES) X(ES_MX) X(ES_CR) \
    X(ES_DO) X(ES_CO) X(ES_AR) X(ES_CL) X(ES_PY) X(ES_SV) X(ES_NI) X(ES_GT) X(ES_PA) X(ES_VE) \
    X(ES_PE) X(ES_EC) X(ES_UY) X(ES_BO) X(ES_HN) X(ES_PR) X(ET) X(EU) X(FA) X(FI) \
    X(FJ) X(FO) X(FR) X(FR_BE) X(FR_CH) X(FR_CA) X(FR_LU) X(FY) X(GA) X(GD) \
    X(GL) X(GN) X(GU) X(HA) X(HI) X(HE) X(HR) X(HU) X(HY) X(IA) \
    X(ID) X(IE) X(IK) X(IN) X(IS) X(IT) X(IT_CH) X(IU) X(IW) X(JA) \
    X(JI) X(JW) X(KA) X(KK) X(KL) X(KM) X(KN) X(KO) X(KS) X(KU) \
    X(KY) X(LA) X(LN) X(LO) X(LT) X(LV) X(MG) X(MI) X(MK) X(ML) \
    X(MN) X(MO) X(MR) X(MS) X(MT) X(MY) X(NA) X(NE) X(NL) X(NL_BE) \
    X(NO) X(OC) X(OM) X(OR) X(PA) X(PL) X(PS) X(PT) X(PT_BR) X(QU) \
    X(RM) X(RN) X(RO) X(RO_MO) X(RU) X(RU_MO) X(RW) X(SA) X(SD) X(SG) \
    X(SH) X(SI) X(SK) X(SL) X(SM) X(SN) X(SO) X(SQ) X(SR) X(SS) \
    X(ST) X(SU) X(SV) X(SV_FI) X(SW) X(TA) X(TE) X(TG) X(TH) X(TI) \
    X(TK) X(TL) X(TN) X(TO) X(TR) X(TS) X(TT) X(TW) X(UG) X(UK) \
    X(UR) X(UZ) X(VI) X(VO) X(WO) X(XH) X(YI) X(YO) X(ZA) X(ZH) \
    X(ZH_TW) X(ZH_HK) X(ZH_CN) X(ZH_SG) X(ZU)
// clang-format on

// A language, optionally with a region. Its text form is the member's name
// ("EN_GB"): spreadsheet column keys and Language asset names use it.
enum class LanguageCode : int32_t {
#define KESTRUNE_LANGUAGE_CODE_MEMBER(name) name,
    KESTRUNE_LANGUAGE_CODES(KESTRUNE_LANGUAGE_CODE_MEMBER)
#undef KESTRUNE_LANGUAGE_CODE_MEMBER
};

inline constexpr int LANGUAGE_CODE_COUNT = 205;

// "EN_GB"; "N" for none and for a number outside the enumeration.
const char* LanguageCodeName(LanguageCode code);
// The code whose text form is exactly `name` (case matters: "en_gb" is not one).
std::optional<LanguageCode> ParseLanguageCode(std::string_view name);
// The BCP 47 tag text shaping and font choice use: "en-GB", "zh-TW", "ja";
// empty for N. The retired ISO codes (IW, JI, IN) give their current ones.
std::string LanguageTag(LanguageCode code);
// Every text form in enumeration order, N included.
const std::vector<std::string>& LanguageCodeNames();

}  // namespace Kestrune

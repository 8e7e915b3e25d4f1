// Secure reads against their baseline, one raw PBKDF2-HMAC-SHA1 of 1000 iterations, and the
// weapon shop's opening reads (13 entries for each of 8 guns) cold and from the decrypted-value
// cache. The ratios are taken from runs that alternate the two sides iteration by iteration, so
// a machine that gets busier half-way slows both alike.
//   cold GetString / raw PBKDF2      target at most 1.15
//   cold read / cached read          target at least 50 (one entry, and the shop's 104)
#include "platform/store/Crypto.h"
#include "platform/store/TemporaryStore.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr const char* kPassword = "tq5293wuvalsb";

void rawPbkdf2() {
    static const unsigned char salt[8] = {0x3a, 0x7f, 0x91, 0xc2, 0x05, 0xe8, 0x6b, 0xd4};
    unsigned char key[8];
    PKCS5_PBKDF2_HMAC_SHA1(kPassword, 13, salt, sizeof salt, 1000, sizeof key, key);
    benchmark::DoNotOptimize(key);
}

void readCoins() {
    benchmark::DoNotOptimize(SecurePrefs::GetString("totalCoins", kPassword));
}

void coldCoins() {
    SecurePrefs::ClearDecryptCache();
    readCoins();
}

// What the shop does when it opens: every entry of every gun, each with its default.
void readShop() {
    for (std::string_view gun : kGunNames) {
        for (const GunEntryPrefix& p : kGunEntryPrefixes) {
            const std::string key = std::string(p.prefix) + std::string(gun);
            switch (p.value) {
                case StoredValue::Float:
                    benchmark::DoNotOptimize(SecurePrefs::GetFloat(key, "0.8", kPassword));
                    break;
                case StoredValue::Integer:
                    benchmark::DoNotOptimize(SecurePrefs::GetInt(key, "10", kPassword));
                    break;
                case StoredValue::Boolean:
                    benchmark::DoNotOptimize(SecurePrefs::GetString(key, "false", kPassword) !=
                                             "false");
                    break;
                case StoredValue::Bindings:  // no gun entry holds controls
                    break;
            }
        }
    }
}

void coldShop() {
    SecurePrefs::ClearDecryptCache();
    readShop();
}

void fillShop() {
    for (std::string_view gun : kGunNames)
        for (const GunEntryPrefix& p : kGunEntryPrefixes)
            SecurePrefs::SetString(std::string(p.prefix) + std::string(gun),
                                   p.value == StoredValue::Boolean ? "True" : "12", kPassword);
}

template <class F>
double microseconds(F&& f, int times = 1) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / times;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Alternates `a` and `b` (`b` `bTimes` times per turn) and reports median(a) / median(b).
template <class A, class B>
void ratio(benchmark::State& state, A a, B b, int bTimes = 1) {
    std::vector<double> ta, tb;
    for (auto _ : state) {
        ta.push_back(microseconds(a));
        tb.push_back(microseconds(b, bTimes));
    }
    state.counters["ratio"] = median(ta) / median(tb);
}

void BM_RawPbkdf2(benchmark::State& state) {
    for (auto _ : state)
        rawPbkdf2();
}

void BM_GetString(benchmark::State& state, bool cold) {
    ScopedSettingsStore scoped;
    SecurePrefs::SetString("totalCoins", "1250", kPassword);
    for (auto _ : state)
        cold ? coldCoins() : readCoins();
}

void BM_ShopOpen(benchmark::State& state, bool cold) {
    ScopedSettingsStore scoped;
    fillShop();
    readShop();
    for (auto _ : state)
        cold ? coldShop() : readShop();
}

void BM_Ratio_ColdGetStringOverRawPbkdf2(benchmark::State& state) {
    ScopedSettingsStore scoped;
    SecurePrefs::SetString("totalCoins", "1250", kPassword);
    ratio(state, coldCoins, rawPbkdf2);
}

void BM_Ratio_ColdOverCachedGetString(benchmark::State& state) {
    ScopedSettingsStore scoped;
    SecurePrefs::SetString("totalCoins", "1250", kPassword);
    ratio(state, coldCoins, readCoins, 100);  // one cached read is too short to time alone
}

void BM_Ratio_ColdOverCachedShopOpen(benchmark::State& state) {
    ScopedSettingsStore scoped;
    fillShop();
    readShop();
    ratio(state, coldShop, readShop);
}

// Medians of five repetitions: a busy machine slows single runs, not the middle one.
void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_RawPbkdf2)->Apply(configure);
BENCHMARK_CAPTURE(BM_GetString, cold, true)->Apply(configure);
BENCHMARK_CAPTURE(BM_GetString, cached, false)->Apply(configure);
BENCHMARK_CAPTURE(BM_ShopOpen, cold, true)->Apply(configure);
BENCHMARK_CAPTURE(BM_ShopOpen, cached, false)->Apply(configure);
BENCHMARK(BM_Ratio_ColdGetStringOverRawPbkdf2)->Apply(configure);
BENCHMARK(BM_Ratio_ColdOverCachedGetString)->Apply(configure);
BENCHMARK(BM_Ratio_ColdOverCachedShopOpen)->Apply(configure);

// Prints the usual table, then each ratio against its target.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto c = r.counters.find("ratio");
            if (c != r.counters.end() &&
                (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                ratios_[r.run_name.function_name] = c->second.value;
        }
    }

    int finish() const {
        bool allMet = true;
        auto report = [&](const char* what, const char* name, double target, bool atMost) {
            const auto it = ratios_.find(name);
            if (it == ratios_.end()) return;  // filtered out
            const bool met = atMost ? it->second <= target : it->second >= target;
            allMet = allMet && met;
            std::printf("%-36s %9.3f   target %s %g: %s\n", what, it->second,
                        atMost ? "<=" : ">=", target, met ? "met" : "MISSED");
        };
        std::printf("\n");
        report("cold GetString / raw PBKDF2", "BM_Ratio_ColdGetStringOverRawPbkdf2", 1.15, true);
        report("cold GetString / cached GetString", "BM_Ratio_ColdOverCachedGetString", 50, false);
        report("shop opening: cold / cached", "BM_Ratio_ColdOverCachedShopOpen", 50, false);
        return allMet ? 0 : 1;
    }

private:
    std::map<std::string, double> ratios_;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!crypto::providerError().empty()) {
        std::fprintf(stderr, "%s\n", crypto::providerError().c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.finish();
}

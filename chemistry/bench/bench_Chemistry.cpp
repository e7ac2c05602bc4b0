/*
 * Times two calculations of the salt library with fixed inputs. Both benchmarks fetch one shared
 * library object before their loop, so reading the database and selecting the species stay outside
 * the measured time. Results go through DoNotOptimize to keep the compiler from dropping the
 * calls.
 */
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <ZEK/MessageHandler.h>

#include <HALITE/SaltLibrary.h>

namespace {

/*! The sodium sulfate single-salt model of the test database, set up once. */
HALITE::SaltLibrary & sodiumSulfate() {
	static HALITE::SaltLibrary lib;
	static bool ready = false;
	if (!ready) {
		std::string errmsg;
		std::vector<HALITE::Species *> species;
		ZEK::MessageRouter::instance().active()->setConsoleVerbosityLevel(0);
		// The steps run in this order and stop at the first failure, whose text becomes the
		// exception; ready then stays false, so the next call repeats the set-up.
		if (!lib.readDatabase(std::string(KORVINA_TEST_DATA_DIR) + "/sodium_salts.sdb", errmsg) ||
			!lib.initSpeciesData(errmsg) ||
			!lib.initCalculation("Na2SO4_aq Na2SO4.10H2O Na2SO4", species, errmsg))
		{
			throw std::runtime_error(errmsg);
		}
		ready = true;
	}
	return lib;
}


void BM_OstraCalculate(benchmark::State & state) {
	HALITE::Ostra & ostra = *sodiumSulfate().m_ostra;
	double m[2] = {4.0, 2.0};
	double lnaw, lna[2], S[2], lnK[2];
	for (auto _ : state) {
		ostra.calculate(293.15, m, lnaw, lna, S, lnK);
		benchmark::DoNotOptimize(lnaw);
		benchmark::DoNotOptimize(S[0]);
	}
}
BENCHMARK(BM_OstraCalculate);


void BM_CrystallizationRates(benchmark::State & state) {
	const HALITE::SaltLibrary & lib = sodiumSulfate();
	const double c[3] = {10.0, 1.0, 1.0};
	const double S[2] = {1.5, 0.7};
	const double lnK[2] = {-2.828, -0.4145};
	double q[3], r;
	for (auto _ : state) {
		lib.calculateCrystallizationRates(3, c, 50.0, S, lnK, 0.85, 0.1, 0.2, q, r);
		benchmark::DoNotOptimize(q[0]);
		benchmark::DoNotOptimize(r);
	}
}
BENCHMARK(BM_CrystallizationRates);

} // namespace

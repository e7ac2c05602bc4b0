/*
 * Provides fake balance, flux, boundary-flux and source modules whose behaviour tests set through
 * public fields, plus factories and helpers that turn exceptions into text. A test fills m_keys
 * and m_uses first; providedQuantities() then announces m_keys, and resolveQuantityIndices() looks
 * up m_uses and records the results in m_indices. The quantities in m_uses have to be registered
 * with the model between these two calls. The flux and source fakes compute nothing, as only their
 * identity, priority and quantities matter.
 */
#ifndef KORVINA_MODEL_TESTS_FakeModulesH
#define KORVINA_MODEL_TESTS_FakeModulesH

// Small modules with programmable answers for the framework and set-up tests.

#include <string>
#include <vector>

#include <ZEK/Exception.h>

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>
#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KorvinaModelTest {

/*! Runs f and returns the newest message of the ZEK::Exception it throws ("<no exception>"
	when nothing is thrown). */
template <typename F>
std::string thrownText(F f) {
	// Only ZEK::Exception is caught; an exception of another type passes on to the calling test.
	try {
		f();
	}
	catch (const ZEK::Exception & ex) {
		return ex.messageStack().back().m_message;
	}
	return "<no exception>";
}

/*! All messages of the exception that f throws, oldest first, joined by "|". */
template <typename F>
std::string thrownStack(F f) {
	try {
		f();
	}
	catch (const ZEK::Exception & ex) {
		std::string text;
		// The separator is added only once text is non-empty, so "a" and "b" become "a|b" without
		// a leading bar.
		for (const auto & entry : ex.messageStack())
			text += (text.empty() ? "" : "|") + entry.m_message;
		return text;
	}
	return "<no exception>";
}

class FakeBE : public KORVINA_MODEL::AbstractModuleBE {
public:
	// Each entry of types stands for one balance equation, so the list's length is also the
	// equation count.
	explicit FakeBE(std::vector<int> types = {}) : m_types(std::move(types)) {}
	const char * identifier() const override { return "FakeBE"; }
	const char * description() const override { return "Fake balance"; }
	// Set m_failCheck to make this throw and so test how a caller handles a failing module.
	void checkParameters() override {
		if (m_failCheck)
			throw ZEK::Exception("bad parameters", "[FakeBE::checkParameters]");
	}
	void providedQuantities(std::set<KORVINA_MODEL::QuantityKey> & keys) const override {
		keys.insert(m_keys.begin(), m_keys.end());
	}
	// Appends in the order of m_uses, so m_indices[i] belongs to m_uses[i] as long as this runs
	// once per module.
	void resolveQuantityIndices() override {
		for (const KORVINA_MODEL::QuantityKey & key : m_uses)
			m_indices.push_back(quantityIndex(key.m_type, key.m_name));
	}
	unsigned int balanceEquationCount() const override { return static_cast<unsigned int>(m_types.size()); }
	// The caller's array needs room for balanceEquationCount() entries.
	void balanceEquationTypes(int * types) const override {
		for (std::size_t i = 0; i < m_types.size(); ++i)
			types[i] = m_types[i];
	}
	void setInitialConditions(unsigned int, double * y0) override {
		for (std::size_t i = 0; i < m_types.size(); ++i)
			y0[i] = 1;
	}
	// Logs the element, then returns its programmed status, or 0 beyond the end of m_status. With
	// m_status = {0, 2}, element 1 returns 2 and element 2 returns 0.
	int updateStates(unsigned int element, const double *) override {
		m_updated.push_back(element);
		return element < m_status.size() ? m_status[element] : 0;
	}

	std::vector<int>			m_types;
	std::vector<KORVINA_MODEL::QuantityKey>	m_keys;
	std::vector<KORVINA_MODEL::QuantityKey>	m_uses;
	std::vector<unsigned int>	m_indices;
	std::vector<int>			m_status;
	std::vector<unsigned int>	m_updated;
	bool						m_failCheck = false;
};

/*! A flux or boundary-flux module with a given identifier and priority. */
template <typename Base>
class NamedModule : public Base {
public:
	NamedModule(const std::string & id, double priority) : m_id(id), m_priority(priority) {}
	// The pointer refers to m_id and holds only while the module lives and m_id is unchanged.
	const char * identifier() const override { return m_id.c_str(); }
	double priority() const override { return m_priority; }
	void providedQuantities(std::set<KORVINA_MODEL::QuantityKey> & keys) const override {
		keys.insert(m_keys.begin(), m_keys.end());
	}
	// The call needs this-> because Base is a template parameter, so its members are not found by
	// plain name.
	void resolveQuantityIndices() override {
		for (const KORVINA_MODEL::QuantityKey & key : m_uses)
			m_indices.push_back(this->quantityIndex(key.m_type, key.m_name));
	}
	std::string	m_id;
	double		m_priority;
	std::vector<KORVINA_MODEL::QuantityKey>	m_keys;
	std::vector<KORVINA_MODEL::QuantityKey>	m_uses;
	std::vector<unsigned int>				m_indices;
};

class FakeFlux : public NamedModule<KORVINA_MODEL::AbstractModuleFlux> {
public:
	using NamedModule::NamedModule;
	void updateFlux(unsigned int) override {}
};

class FakeBCFlux : public NamedModule<KORVINA_MODEL::AbstractModuleBCFlux> {
public:
	using NamedModule::NamedModule;
	void updateFlux(unsigned int) override {}
};

class FakeSource : public NamedModule<KORVINA_MODEL::AbstractModuleSource> {
public:
	using NamedModule::NamedModule;
	void updateSources(unsigned int) override {}
};

/*! The priorities of the modules as the physics modules declare them. */
inline double priorityOf(const std::string & id) {
	static const char * const P2[] = { "FluxSaltTransport", "BCFluxMoistureEnthalpy", "BCFluxRainEnthalpy" };
	static const char * const P3[] = { "FluxMoistureEnthalpy", "FluxAirConvectionMoisture", "FluxAirConvectionVOC",
		"BCFluxAirConvectionMoisture", "BCFluxAirConvectionVOC", "BCFluxSolutionContact" };
	static const char * const P4[] = { "FluxAirConvectionEnthalpy", "FluxAirConvectionMoistureEnthalpy",
		"BCFluxAirConvectionEnthalpy", "BCFluxAirConvectionMoistureEnthalpy" };
	// Whole identifiers are compared, and one found in no table gets 1: "BCFluxRainEnthalpy" gives
	// 2, "FluxMoistureEnthalpy" gives 3.
	for (const char * p : P2) if (id == p) return 2;
	for (const char * p : P3) if (id == p) return 3;
	for (const char * p : P4) if (id == p) return 4;
	return 1;
}

/*! Factory in the place of the registry: every identifier becomes a fake module. */
inline KORVINA_MODEL::AbstractModuleFlux * createFakeFlux(const std::string & id) {
	// rfind with position 0 can match only at the start, which makes this a prefix test:
	// "BCFluxRainEnthalpy" becomes a FakeBCFlux and "FluxSaltTransport" a FakeFlux, both with
	// priority 2. The object comes from a plain new, so the receiver has to take ownership.
	if (id.rfind("BCFlux", 0) == 0)
		return new FakeBCFlux(id, priorityOf(id));
	return new FakeFlux(id, priorityOf(id));
}

// Sources get priority 1 whatever their identifier; the tables above are not consulted. Ownership
// passes to the receiver here too.
inline KORVINA_MODEL::AbstractModuleSource * createFakeSource(const std::string & id) {
	return new FakeSource(id, 1);
}

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_FakeModulesH

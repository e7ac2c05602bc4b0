/*
 * Decides which quantity sits in which slot of the model's state, flux and source rows, then
 * allocates those rows. The keys the modules provide are merged, split by type and, for fluxes and
 * sources, sorted by balance equation behind one summation slot per equation; after that the
 * modules look up their indices. The storage setup takes its row widths from the slot counts found
 * there, so it has to run afterwards. It ends by building a flat list of side fluxes and signed
 * areas per element.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::setupQuantities]";

/*! Name suffix of the summation quantity of a balance code. */
std::string summationSuffix(unsigned int code, bool source) {
	// The top byte selects the kind of balance, the lower 24 bits tell apart equations of that
	// kind: BE_SALT with a rest of 2 gives "Salt2", with a rest of 0 plain "Salt".
	const unsigned int high = code & 0xFF000000u;
	const unsigned int rest = code & 0x00FFFFFFu;
	switch (high) {
		case BE_ENERGY :	return "Heat";
		case BE_MOISTURE :	return "Moisture";
		case BE_AIR :		return "Air";
		case BE_POLLUTANT :	return rest == 0 ? "Pollutant" : (source ? "PollutantEmission" : "PollutantSolid");
		case BE_SALT :		return rest == 0 ? "Salt" : "Salt" + std::to_string(rest);
		default :			return std::to_string(static_cast<int>(code));
	}
}

/*! Inserts a module's keys into the provided quantities; a pair that is there already stays
	with the module that provided it first. */
void mergeKeys(const AbstractModule & module, bool sourceModule, const std::vector<int> & balanceTypes,
			   std::set<QuantityKey> & provided)
{
	// Collected in a set of their own first, so that a clash with an earlier module can be
	// reported; inserting straight into the shared set would hide it.
	std::set<QuantityKey> keys;
	module.providedQuantities(keys);
	for (const QuantityKey & key : keys) {
		if (provided.count(key) != 0) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Quantity %1 already provided by previously initialized "
															"module.\n").arg(key.m_name),
									  ZEK::MessageType::Warning, FUNC_ID, 1);
			continue;
		}
		// A balance code of 0 ties the key to no equation and needs no check. A key whose equation
		// is not computed is reported but still inserted below, so it keeps a slot for outputs.
		if (key.m_balanceCode != 0 &&
			std::find(balanceTypes.begin(), balanceTypes.end(), static_cast<int>(key.m_balanceCode)) == balanceTypes.end())
		{
			ZEK::postFormattedMessage(ZEK::MessageFormatter(sourceModule ?
					"Quantity %1 requires a balance equation that was not selected for computation. Corresponding "
					"source module '%2' will only be used for outputs." :
					"Quantity %1 requires a balance equation that was not selected for computation. Corresponding "
					"flux module '%2' will only be used for outputs.").arg(key.m_name).arg(module.description()),
					ZEK::MessageType::Warning, FUNC_ID, 1);
		}
		provided.insert(key);
	}
}

} // namespace


/*! Orders a flux or source slot list by balance equation, puts the summation quantities in
	front and counts the terms per balance equation. */
void ModelImpl::arrangeSummedSlots(std::vector<QuantityKey> & list, ZEK::Quantity::type_t type,
								   std::vector<unsigned int> & termCounts, const char * notSummedMessage)
{
	// Keys without a computed equation get rank n, one above the largest equation index, and so
	// end up behind the summed terms. With two equations and terms of ranks 1, 2, 0, 1 the final
	// list is sum 0, sum 1, then ranks 0, 1, 1, 2, and termCounts becomes 1, 2.
	const unsigned int n = m_nBalanceEquations;
	const auto rank = [this, n](const QuantityKey & key) {
		const auto it = m_balanceEquationIndex.find(key.m_balanceCode);
		return it == m_balanceEquationIndex.end() ? n : it->second;
	};
	std::stable_sort(list.begin(), list.end(),
					 [&rank](const QuantityKey & a, const QuantityKey & b) { return rank(a) < rank(b); });

	// Inner and boundary fluxes share the TotalFlux names and differ by type only; an output
	// definition finds both through the one name.
	const bool source = type == ZEK::Quantity::SOURCE;
	std::vector<QuantityKey> sums;
	for (unsigned int i = 0; i < n; ++i) {
		const unsigned int code = static_cast<unsigned int>(m_balanceEquationTypes[i]);
		const std::string suffix = summationSuffix(code, source);
		const std::string name = (source ? "TotalSource" : "TotalFlux") + suffix;
		const bool heat = (code & 0xFF000000u) == BE_ENERGY;
		const char * unit = source ? (heat ? "W/m3" : "kg/m3s") : (heat ? "W/m2" : "kg/m2s");
		ZEK::Quantity q(type, name);
		q.m_description = (source ? "Summation source for balance equation " : "Summation flux for balance equation ")
				+ suffix;
		q.m_defaultUnit = ZEK::Unit(unit);
		// The sums must be known to the manager, since setupQuantities looks up the description of
		// each slot it lists.
		m_quantityManager.addQuantity(q);
		sums.push_back(QuantityKey(type, name, code));
	}
	// The sums were built in equation order, so slot i holds the sum of equation i.
	list.insert(list.begin(), sums.begin(), sums.end());

	termCounts.assign(n, 0);
	// Starting at n leaves out the sums, whose own balance codes would otherwise be counted as
	// terms.
	for (std::size_t j = n; j < list.size(); ++j) {
		const auto it = m_balanceEquationIndex.find(list[j].m_balanceCode);
		if (it == m_balanceEquationIndex.end())
			ZEK::postFormattedMessage(ZEK::MessageFormatter(notSummedMessage).arg(static_cast<unsigned int>(j)),
									  ZEK::MessageType::Progress, FUNC_ID, 2);
		else
			++termCounts[it->second];
	}
}


void ModelImpl::setupQuantities() {
	ZEK::postMessage("\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage("Initializing quantities\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	m_providedQuantities.clear();
	m_stateQuantities.clear();
	m_fluxQuantities.clear();
	m_boundaryFluxQuantities.clear();
	m_sourceQuantities.clear();
	m_otherQuantities.clear();

	// The balance equation module comes first, so its keys win over equal ones of the flux
	// modules, and theirs over those of the source modules.
	m_moduleBE->providedQuantities(m_providedQuantities);
	for (const std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules)
		mergeKeys(*m, false, m_balanceEquationTypes, m_providedQuantities);
	for (const std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
		mergeKeys(*m, true, m_balanceEquationTypes, m_providedQuantities);

	// The order of the set, not that of the modules, gives the sequence within each type. A key
	// the quantity manager does not know ends the setup with an exception.
	for (const QuantityKey & key : m_providedQuantities) {
		if (m_quantityManager.index(ZEK::Quantity(key.m_type, key.m_name)) == static_cast<unsigned int>(-1))
			throw ZEK::Exception(ZEK::MessageFormatter("Quantity '%1::%2' is not defined.")
								 .arg(ZEK::Quantity::type2string(key.m_type)).arg(key.m_name), FUNC_ID);
		switch (key.m_type) {
			case ZEK::Quantity::STATE :		m_stateQuantities.push_back(key); break;
			case ZEK::Quantity::FLUX :		m_fluxQuantities.push_back(key); break;
			case ZEK::Quantity::BCFLUX :	m_boundaryFluxQuantities.push_back(key); break;
			case ZEK::Quantity::SOURCE :	m_sourceQuantities.push_back(key); break;
			default :						m_otherQuantities.push_back(key);
		}
	}
	m_nElementStates = static_cast<unsigned int>(m_stateQuantities.size());
	m_stateReads.assign(m_stateQuantities.size(), 0);

	arrangeSummedSlots(m_fluxQuantities, ZEK::Quantity::FLUX, m_innerFluxTermCounts,
					   "Flux in slot %1 is not summed up into any balance equation.\n");
	// Read after the sums were put in front: 2 equations and 3 terms make 5 values per side.
	m_nInnerSideFluxes = static_cast<unsigned int>(m_fluxQuantities.size());
	arrangeSummedSlots(m_boundaryFluxQuantities, ZEK::Quantity::BCFLUX, m_boundaryFluxTermCounts,
					   "BCFlux in slot %1 is not summed up into any balance equation.\n");
	m_nBoundarySideFluxes = static_cast<unsigned int>(m_boundaryFluxQuantities.size());
	arrangeSummedSlots(m_sourceQuantities, ZEK::Quantity::SOURCE, m_sourceTermCounts,
					   "Source in slot %1 is not summed up into any balance equation.\n");
	m_nElementSources = static_cast<unsigned int>(m_sourceQuantities.size());

	const struct { const char * heading; const std::vector<QuantityKey> * list; } listings[] = {
		{ "%1 States\n", &m_stateQuantities },
		{ "%1 Internal Fluxes\n", &m_fluxQuantities },
		{ "%1 Boundary Condition Fluxes\n", &m_boundaryFluxQuantities },
		{ "%1 Sources\n", &m_sourceQuantities }
	};
	for (const auto & listing : listings) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter(listing.heading)
								  .arg(static_cast<unsigned int>(listing.list->size())),
								  ZEK::MessageType::Progress, FUNC_ID, 1);
		// The number printed in brackets is the slot index.
		for (std::size_t j = 0; j < listing.list->size(); ++j) {
			const QuantityKey & key = (*listing.list)[j];
			const ZEK::Quantity & q = m_quantityManager.quantity(key.m_type, key.m_name);
			ZEK::postFormattedMessage(ZEK::MessageFormatter("  [%1] %2 '%3'\n").arg(static_cast<unsigned int>(j))
									  .arg(key.m_name).arg(q.m_description), ZEK::MessageType::Progress, FUNC_ID, 2);
		}
	}

	// The slots are final only now: indices resolved before the sorting and the insertion of the
	// sums would point to other quantities. Separate try blocks let the error tell which group of
	// modules failed.
	try {
		m_moduleBE->resolveQuantityIndices();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error resolving quantities used by balance equation module.", FUNC_ID);
	}
	try {
		for (std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules)
			m->resolveQuantityIndices();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error resolving quantities used by a flux module.", FUNC_ID);
	}
	try {
		for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
			m->resolveQuantityIndices();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error resolving quantities used by a source module.", FUNC_ID);
	}
}


// Needs the slot counts of setupQuantities and the filled m_sides. m_sideFluxes and m_balanceSides
// keep raw pointers into the flux rows allocated here, so both must be rebuilt whenever those rows
// are reallocated.
void ModelImpl::setupDataStorage() {
	const char * const LOCATION = "[ModelImpl::setupDataStorage]";
	ZEK::postMessage("\n", ZEK::MessageType::Progress, LOCATION, 1);
	ZEK::postMessage("Initializing data storage vectors (memory allocation)\n", ZEK::MessageType::Progress, LOCATION, 1);

	m_y0.resize(m_n);
	m_yNew.resize(m_n);
	m_y.resize(m_n);
	m_ydot.resize(m_n);

	// A negative count would turn into a huge size in the cast, so it is taken as 0.
	const std::size_t nElements = static_cast<std::size_t>(std::max(m_nElements, 0));
	m_elementStates.assign(nElements, std::vector<double>(m_nElementStates, 0.0));
	m_elementSources.assign(nElements, std::vector<double>(m_nElementSources, 0.0));
	m_elementSourceSums.assign(nElements, std::vector<double>(m_nBalanceEquations, 0.0));
	m_innerSideFluxes.assign(static_cast<std::size_t>(std::max(m_nInnerSides, 0)),
							 std::vector<double>(m_nInnerSideFluxes, 0.0));
	m_boundarySideFluxes.assign(static_cast<std::size_t>(std::max(m_nBoundarySides, 0)),
								std::vector<double>(m_nBoundarySideFluxes, 0.0));

	// inner sides take the inner rows in turn, sides with an interface the boundary rows
	m_sideFluxes.assign(m_sides.size(), nullptr);
	std::size_t inner = 0;
	std::size_t boundary = 0;
	// For the sides inner, interface, inner the rows are inner 0, boundary 0, inner 1. A side
	// beyond the allocated rows keeps its null pointer, which buildBalanceSides checks for.
	for (std::size_t k = 0; k < m_sides.size(); ++k) {
		if (m_sides[k].m_interface != nullptr) {
			if (boundary < m_boundarySideFluxes.size())
				m_sideFluxes[k] = m_boundarySideFluxes[boundary].data();
			++boundary;
		}
		else {
			if (inner < m_innerSideFluxes.size())
				m_sideFluxes[k] = m_innerSideFluxes[inner].data();
			++inner;
		}
	}
	// Large enough for one value per element or one per side, whichever are more.
	m_outputValues.resize(std::max(nElements, m_sides.size()));
	buildBalanceSides();
}


void ModelImpl::buildBalanceSides() {
	m_balanceSides.clear();
	// The entries of element i run from m_balanceSideStart[i] up to, not including,
	// m_balanceSideStart[i + 1]. Elements with 2 and 1 sides give 0, 2, 3.
	m_balanceSideStart.assign(1, 0);
	for (const Element & e : m_elements) {
		for (int s = 0; s < Element::NUM_SL; ++s) {
			const int sideIndex = e.m_sides[s];
			if (sideIndex < 0)
				continue;
			const unsigned int k = static_cast<unsigned int>(sideIndex);
			if (k >= m_sideFluxes.size() || m_sideFluxes[k] == nullptr) {
				// a side without flux row: the balance looks the sides up itself
				m_balanceSides.clear();
				// Emptied completely, the leading 0 included, so that no half-built list remains.
				m_balanceSideStart.clear();
				return;
			}
			// even link positions are the lower sides
			const double area = m_sides[k].m_area;
			// A side at an odd position of one element and an even one of its neighbour enters
			// with -area there and +area here, so what leaves one element arrives in the other.
			m_balanceSides.push_back(BalanceSide{ m_sideFluxes[k], s % 2 == 0 ? area : -area });
		}
		m_balanceSideStart.push_back(static_cast<unsigned int>(m_balanceSides.size()));
	}
}

} // namespace KORVINA_MODEL

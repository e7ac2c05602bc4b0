/*
 * Cuts a project down to the definitions that are in use. The extract methods are const and return
 * copies of used definitions, found by following names from assignments, interfaces, conditions
 * and output files; clean() calls them in turn and replaces the project's lists with the results.
 * Order matters there, because later steps follow references from lists that were cut before:
 * interfaces come before boundary conditions, boundary and field conditions before climate
 * conditions, and output files before output grids. A step that fails with a ZEK::Exception does
 * not stop the others; clean() throws at the end.
 */
#include <KORVINA/Project.h>

#include <algorithm>
#include <map>
#include <set>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

/*! The assignment type that refers to definitions of a type. */
Assignment::type_t referringAssignmentType(const Interface *)	{ return Assignment::AT_Interface; }
// The pointer only selects the overload by its type and is never read, so the caller passes a
// typed null. A type without an overload here cannot be used with extractUsedDefinition().
Assignment::type_t referringAssignmentType(const InitialCond *)	{ return Assignment::AT_InitialCondition; }
Assignment::type_t referringAssignmentType(const FieldCond *)	{ return Assignment::AT_FieldCondition; }
Assignment::type_t referringAssignmentType(const ContactCond *)	{ return Assignment::AT_ContactCondition; }
Assignment::type_t referringAssignmentType(const OutputFile *)	{ return Assignment::AT_Output; }

// Needs a member m_name, so it does not fit materials, which are matched by m_displayName.
template <typename T>
bool containsName(const std::vector<T> & list, const std::string & name) {
	return std::any_of(list.begin(), list.end(), [&name](const T & d) { return d.m_name == name; });
}

/*! True when the climate condition stands for the location's climate data. */
/*! True for the interface types that the model set-up transforms into detailed interfaces with
	generated boundary conditions (engineering indoor and outdoor surfaces, ground contact). */
bool generatesOwnConditions(const Interface & iface) {
	// extractUsedBoundaryCondition() passes over interfaces of these types. A further type that
	// generates its conditions must be added here, or its references would be looked up and
	// missing ones reported.
	return iface.m_type == Interface::IT_EngineeringIndoor || iface.m_type == Interface::IT_EngineeringOutdoor
		|| iface.m_type == Interface::IT_GroundContact;
}

bool isLocationClimate(const ClimateCond & cc) {
	// The prefix is exactly 20 characters long, and the number must change with the text. A
	// shorter name is compared as it is and does not match; it raises no exception.
	return cc.m_kind == ClimateCond::CK_WTX || cc.m_name.compare(0, 20, "[current location]::") == 0;
}

/*! True when a reference names the location's climate data. */
bool isLocationReference(const std::string & ref) {
	// Judges the reference by its text alone, so no climate condition of that name has to exist.
	return ref.compare(0, 20, "[current location]::") == 0;
}

} // namespace


// Returns the definitions named by assignments of the matching type. A referenced name must have
// exactly one definition: none and several both throw. With definitions A, B, A, an assignment to
// B returns B, while an assignment to A throws as ambiguous. Duplicates that no assignment names
// are dropped without an error.
template <typename T>
std::vector<T> Project::extractUsedDefinition(const std::vector<T> & definitions) const {
	const char * const FUNC_ID = "[ModelImpl::extractUsedDefinition]";
	const Assignment::type_t type = referringAssignmentType(static_cast<const T *>(nullptr));
	std::set<std::string> referenced;
	for (const Assignment & a : m_assignments.m_assignments) {
		if (a.m_type != type)
			continue;
		auto it = std::find_if(definitions.begin(), definitions.end(),
							   [&a](const T & d) { return d.m_name == a.m_reference; });
		if (it == definitions.end())
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid assignment '%1' with type '%2'. Check the ID names of your assignments!")
								 .arg(a.m_reference).arg(KeywordList::Description("Assignment::type_t", type)), FUNC_ID);
		referenced.insert(a.m_reference);
		// Starts behind the first match, so whatever it finds is a second definition of the same
		// name.
		if (std::find_if(std::next(it), definitions.end(),
						 [&a](const T & d) { return d.m_name == a.m_reference; }) != definitions.end())
		{
			throw ZEK::Exception(ZEK::MessageFormatter("Ambiguous assignment '%1' with type '%2'. Check whether there are "
													   "multiple definitions (materials, conditions, etc.) of the same "
													   "identification name!")
								 .arg(a.m_reference).arg(KeywordList::Description("Assignment::type_t", type)), FUNC_ID);
		}
	}
	// Going through the definitions and not the assignments keeps the order of the list and
	// returns a definition once, however many assignments name it.
	std::vector<T> result;
	for (const T & d : definitions) {
		if (referenced.count(d.m_name) != 0)
			result.push_back(d);
	}
	return result;
}


// Follows the climate references of boundary or field conditions, one slot per climate type. The
// result is in the order of first use and holds each name once.
template <typename T>
std::vector<ClimateCond> Project::extractUsedClimateConditions(const std::vector<T> & conditions) const {
	const std::vector<ClimateCond> & ccs = m_conditions.m_climateConditions;
	std::vector<ClimateCond> result;
	for (const T & c : conditions) {
		for (int i = 0; i < ClimateCond::NUM_CT; ++i) {
			const std::string & ref = c.m_ccReferences[i];
			if (ref.empty())
				continue;
			auto it = std::find_if(ccs.begin(), ccs.end(), [&ref](const ClimateCond & cc) { return cc.m_name == ref; });
			// A reference without a definition is passed over here; it is neither reported nor an
			// error.
			if (it == ccs.end() || containsName(result, ref))
				continue;
			result.push_back(*it);
		}
	}
	return result;
}


template <typename T>
void Project::printDefinitionList(const std::vector<T> & definitions) {
	for (const T & d : definitions)
		ZEK::postFormattedMessage(ZEK::MessageFormatter("  * %1\n").arg(d.m_name), ZEK::MessageType::Progress,
								  "[Project::printDefinitionList]", 1);
}


// The template bodies stand in this source file, so code elsewhere links against these
// instantiations. A further type needs its line here and, for extractUsedDefinition(), also an
// overload of referringAssignmentType().
template std::vector<Interface> Project::extractUsedDefinition(const std::vector<Interface> &) const;
template std::vector<InitialCond> Project::extractUsedDefinition(const std::vector<InitialCond> &) const;
template std::vector<FieldCond> Project::extractUsedDefinition(const std::vector<FieldCond> &) const;
template std::vector<ContactCond> Project::extractUsedDefinition(const std::vector<ContactCond> &) const;
template std::vector<OutputFile> Project::extractUsedDefinition(const std::vector<OutputFile> &) const;

template std::vector<ClimateCond> Project::extractUsedClimateConditions(const std::vector<BoundaryCond> &) const;
template std::vector<ClimateCond> Project::extractUsedClimateConditions(const std::vector<FieldCond> &) const;

template void Project::printDefinitionList(const std::vector<Interface> &);
template void Project::printDefinitionList(const std::vector<ClimateCond> &);
template void Project::printDefinitionList(const std::vector<BoundaryCond> &);
template void Project::printDefinitionList(const std::vector<InitialCond> &);
template void Project::printDefinitionList(const std::vector<FieldCond> &);
template void Project::printDefinitionList(const std::vector<ContactCond> &);
template void Project::printDefinitionList(const std::vector<OutputFile> &);
template void Project::printDefinitionList(const std::vector<OutputGrid> &);


// Returns materials in the order in which assignments first name them, not in that of the material
// list: assignments to Plaster, Brick and Plaster again give Plaster, Brick. An assignment to
// "VOID" needs no definition. With skipMissing an unknown name is passed over and does not throw,
// but an ambiguous name throws in either case.
std::vector<MaterialReference> Project::extractUsedMaterials(bool skipMissing) const {
	const char * const FUNC_ID = "[Project::extractUsedMaterials]";
	const std::vector<MaterialReference> & mats = m_materials.m_materials;
	std::vector<MaterialReference> result;
	for (const Assignment & a : m_assignments.m_assignments) {
		if (a.m_type != Assignment::AT_Material || a.m_reference == "VOID")
			continue;
		auto sameName = [&a](const MaterialReference & m) { return m.m_displayName == a.m_reference; };
		auto it = std::find_if(mats.begin(), mats.end(), sameName);
		if (it == mats.end()) {
			if (skipMissing)
				continue;
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid material assignment '%1' with name '%2'. Check the ID "
													   "names of your assignments!")
								 .arg(a.rangeAndLocationString()).arg(a.m_reference), FUNC_ID);
		}
		if (std::none_of(result.begin(), result.end(), sameName))
			result.push_back(*it);
		// The material may already be in result at this point, but the exception discards that
		// list.
		if (std::find_if(std::next(it), mats.end(), sameName) != mats.end())
			throw ZEK::Exception(ZEK::MessageFormatter("Ambiguous material assignment '%1'. Check whether there are "
													   "multiple materials with the name '%2'!")
								 .arg(a.rangeAndLocationString()).arg(a.m_reference), FUNC_ID);
	}
	return result;
}


// Collects the boundary conditions that interfaces refer to. The map is keyed by name, so the
// result is sorted by name and holds each condition once. A reference without a definition gives a
// warning, not an exception.
std::vector<BoundaryCond> Project::extractUsedBoundaryCondition() const {
	const char * const FUNC_ID = "[Project::extractUsedBoundaryCondition]";
	const std::vector<BoundaryCond> & bcs = m_conditions.m_boundaryConditions;
	// The pointers lead into m_boundaryConditions, so that list must not change until the copies
	// are made at the end.
	std::map<std::string, const BoundaryCond *> used;
	for (const Interface & iface : m_conditions.m_interfaces) {
		// an interface with a standard climate model gets its conditions generated when the model
		// is set up, which replaces whatever references it holds: they need no definitions here
		if (generatesOwnConditions(iface))
			continue;
		for (const std::string & ref : iface.m_bcReferences) {
			auto it = std::find_if(bcs.begin(), bcs.end(), [&ref](const BoundaryCond & bc) { return bc.m_name == ref; });
			if (it == bcs.end()) {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Boundary condition with id name '%1' referenced from "
																"interface '%2' is not defined.").arg(ref).arg(iface.m_name),
										  ZEK::MessageType::Warning, FUNC_ID, 1);
				continue;
			}
			used.emplace(ref, &*it);
		}
	}
	std::vector<BoundaryCond> result;
	for (const auto & e : used)
		result.push_back(*e.second);
	return result;
}


// A contact condition is in use when an assignment or a boundary condition names it. Assigned ones
// come first, under the strict rules of extractUsedDefinition(); those named by boundary
// conditions follow. There, a name without a definition adds nothing and raises no error.
std::vector<ContactCond> Project::extractUsedContactConditions() const {
	std::vector<ContactCond> result = extractUsedDefinition(m_conditions.m_contactConditions);
	for (const BoundaryCond & bc : m_conditions.m_boundaryConditions) {
		if (bc.m_contactConditionName.empty())
			continue;
		for (const ContactCond & cc : m_conditions.m_contactConditions) {
			// The second test keeps out a condition that is assigned as well or was named by an
			// earlier boundary condition.
			if (cc.m_name == bc.m_contactConditionName && !containsName(result, cc.m_name))
				result.push_back(cc);
		}
	}
	return result;
}


// Looks at every output file still in the project. clean() therefore drops unused files first;
// otherwise their grids would be kept, and a missing grid of an unused file would throw.
std::vector<OutputGrid> Project::extractUsedOutputGrids() const {
	const char * const FUNC_ID = "[Project::extractUsedOutputGrids]";
	const std::vector<OutputGrid> & grids = m_outputs.m_grids;
	std::map<std::string, const OutputGrid *> used;
	for (const OutputFile & of : m_outputs.m_outputFiles) {
		auto it = std::find_if(grids.begin(), grids.end(), [&of](const OutputGrid & g) { return g.m_name == of.m_gridName; });
		if (it == grids.end())
			throw ZEK::Exception(ZEK::MessageFormatter("Output grid with id name '%1' referenced from output file '%2' "
													   "is not defined.").arg(of.m_gridName).arg(of.m_name), FUNC_ID);
		used.emplace(it->m_name, &*it);
	}
	std::vector<OutputGrid> result;
	// the salt model writes its outputs on the first grid: that one is in use, and stays first
	if (!grids.empty() && ZEK::findNoCase(m_init.m_balanceEquationModule, "Salt") >= 0) {
		result.push_back(grids.front());
		// Prevents a second copy of the first grid. With grids G2, G1, G3 and files on G1 and G2,
		// the result is G2, G1 here, but G1, G2 without the salt model, as the map sorts by name.
		used.erase(grids.front().m_name);
	}
	for (const auto & e : used)
		result.push_back(*e.second);
	return result;
}


// Changes the project in place. Each step builds its new list in full before it replaces the
// stored one, so a step whose extraction throws leaves its list as it was, while the changes of
// the other steps stay.
void Project::clean() {
	const char * const FUNC_ID = "[Project::clean]";
	ZEK::postMessage("Removed unused definitions from project\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	// Each new failure overwrites this text, so earlier ones are found only in the posted
	// messages.
	std::string failure;	// text of the last failed step
	auto count = [FUNC_ID](const char * text, std::size_t now, std::size_t before) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter(text).arg(static_cast<unsigned int>(now))
								  .arg(static_cast<unsigned int>(before)), ZEK::MessageType::Progress, FUNC_ID, 1);
	};
	// runs one step; a failure is logged and remembered, the following steps still run
	auto step = [&failure, FUNC_ID](const char * failureText, bool lineBreak, const auto & action) {
		// Only ZEK::Exception is held back; an exception of another type leaves clean() at once.
		try {
			action();
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			ZEK::postMessage(failureText, ZEK::MessageType::Error, FUNC_ID, 1);
			failure = std::string(failureText) + " " + ex.what() + (lineBreak ? "\n" : "");
		}
	};

	step("Error in material assignment!", true, [&]() {
		std::vector<MaterialReference> used = extractUsedMaterials();
		// Taken before the move, since afterwards the size is that of the reduced list. With five
		// materials of which two are used, the message says 2 (of 5).
		const std::size_t before = m_materials.m_materials.size();
		m_materials.m_materials = std::move(used);
		count("%1 materials (of %2) used:\n", m_materials.m_materials.size(), before);
		for (const MaterialReference & m : m_materials.m_materials)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("  * %1\n").arg(m.m_displayName), ZEK::MessageType::Progress, FUNC_ID, 1);
	});

	// replaces a definition list by the definitions that assignments refer to
	auto reduce = [&](auto & list, const char * countText) {
		// Fits only lists whose use is decided by assignments alone. Contact, boundary and climate
		// conditions and output grids are also or only reached through other definitions, so they
		// have steps of their own.
		auto used = extractUsedDefinition(list);
		const std::size_t before = list.size();
		list = std::move(used);
		count(countText, list.size(), before);
		printDefinitionList(list);
	};

	step("Invalid interface assignment!", true, [&]() {
		reduce(m_conditions.m_interfaces, "%1 interface definitions (of %2) used:\n");
	});
	step("Wrong initial condition assignment!", true, [&]() {
		reduce(m_conditions.m_initialConditions, "%1 initial conditions (of %2) used:\n");
		// Runs after the reduction, so only initial conditions in use are checked. A failed check
		// leaves the list already reduced.
		for (const InitialCond & ic : m_conditions.m_initialConditions)
			ic.checkParameters();
	});
	step("Wrong field condition assignment!", true, [&]() {
		reduce(m_conditions.m_fieldConditions, "%1 field conditions (of %2) used:\n");
	});
	// reduce() would not do here: it would drop a contact condition that only a boundary condition
	// names.
	step("Wrong contact condition assignment!", true, [&]() {
		std::vector<ContactCond> used = extractUsedContactConditions();
		const std::size_t before = m_conditions.m_contactConditions.size();
		m_conditions.m_contactConditions = std::move(used);
		count("%1 contact conditions (of %2) used:\n", m_conditions.m_contactConditions.size(), before);
		printDefinitionList(m_conditions.m_contactConditions);
	});
	step("Invalid boundary condition reference in interface!", true, [&]() {
		std::vector<BoundaryCond> used = extractUsedBoundaryCondition();
		const std::size_t before = m_conditions.m_boundaryConditions.size();
		m_conditions.m_boundaryConditions = std::move(used);
		count("%1 boundary conditions (of %2) used:\n", m_conditions.m_boundaryConditions.size(), before);
		printDefinitionList(m_conditions.m_boundaryConditions);
	});
	step("Invalid climate condition reference!", true, [&]() {
		std::vector<ClimateCond> referenced = extractUsedClimateConditions(m_conditions.m_boundaryConditions);
		std::vector<ClimateCond> byFields = extractUsedClimateConditions(m_conditions.m_fieldConditions);
		// The names from both sources meet in this set, and the project's own list is then
		// filtered by it. That keeps the project's order and avoids a second copy of a condition
		// that boundary and field conditions share.
		std::set<std::string> names;
		for (const ClimateCond & cc : referenced)
			names.insert(cc.m_name);
		for (const ClimateCond & cc : byFields)
			names.insert(cc.m_name);
		std::vector<ClimateCond> used;
		for (const ClimateCond & cc : m_conditions.m_climateConditions) {
			if (names.count(cc.m_name) != 0)
				used.push_back(cc);
		}
		const std::size_t before = m_conditions.m_climateConditions.size();
		m_conditions.m_climateConditions = std::move(used);
		count("%1 climate conditions (of %2) used:\n", m_conditions.m_climateConditions.size(), before);
		printDefinitionList(m_conditions.m_climateConditions);
	});

	// the location climate file is forgotten only when nothing needs it any more
	bool needsLocationClimate = false;
	// The tests from here on look at the lists as the steps above left them. Where an extraction
	// has failed, the list is still uncut, which can only add reasons to keep the climate file.
	for (const Interface & iface : m_conditions.m_interfaces)
		needsLocationClimate = needsLocationClimate || InterfaceModelKey(iface).needsLocationClimate();
	for (const BoundaryCond & bc : m_conditions.m_boundaryConditions) {
		// Short wave radiation counts as needing the location climate whatever its references
		// hold.
		if (bc.m_type == BoundaryCond::BT_ShortWaveRadiation)
			needsLocationClimate = true;
		// The slot index is also the climate type, so a reference is compared with the location
		// reference of its own type.
		for (int k = 0; k < ClimateCond::NUM_CT; ++k) {
			if (!bc.m_ccReferences[k].empty()
					&& bc.m_ccReferences[k] == locationClimateReference(static_cast<ClimateCond::condition_t>(k)))
				needsLocationClimate = true;
		}
	}
	// field conditions and used climate conditions may refer to the location climate as well
	for (const FieldCond & fc : m_conditions.m_fieldConditions) {
		// For field conditions the prefix is enough, whichever slot the reference is in.
		for (int k = 0; k < ClimateCond::NUM_CT; ++k)
			needsLocationClimate = needsLocationClimate || isLocationReference(fc.m_ccReferences[k]);
	}
	// A condition of kind CK_WTX counts even when its name lacks the location prefix.
	for (const ClimateCond & cc : m_conditions.m_climateConditions)
		needsLocationClimate = needsLocationClimate || isLocationClimate(cc);
	if (!needsLocationClimate)
		m_init.m_climateDataFilePath.clear();

	step("Invalid output file reference!", true, [&]() {
		reduce(m_outputs.m_outputFiles, "%1 output file definition (of %2) used:\n");
	});
	step("Invalid output grid reference in output file!", false, [&]() {
		std::vector<OutputGrid> used = extractUsedOutputGrids();
		const std::size_t before = m_outputs.m_grids.size();
		m_outputs.m_grids = std::move(used);
		count("%1 output grids (of %2) used:\n", m_outputs.m_grids.size(), before);
		printDefinitionList(m_outputs.m_grids);
	});

	// Thrown only now, so that the later steps have had their turn. The project may then be partly
	// reduced, and the exception carries the text of the last failed step only.
	if (!failure.empty())
		throw ZEK::Exception("Error during cleaning Korvina project structure.\n" + failure, FUNC_ID);
}

} // namespace KORVINA

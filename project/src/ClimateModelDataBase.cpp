/*
 * Builds the names of generated climate conditions, checks whether a list provides the quantities
 * a model needs, and runs the generation. The name ties the steps together: setupGeneratedPair()
 * stores it in m_climateConditions, the caller's list must then hold conditions of the same type
 * and name, and generateByComputation() finds them there, has them filled and passes them on for
 * writing. File names derive from the same names with some characters replaced, so different
 * interfaces can end up with one file, which generatedClimateFileClash() looks for.
 */
#include <KORVINA/ClimateModelDataBase.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

// Replaces characters one for one, so the length stays the same. Different names can become equal:
// "A/B" and "A:B" both give "A_B".
std::string replaceChars(const std::string & name, const char * chars) {
	std::string s = name;
	for (char & c : s) {
		for (const char * p = chars; *p; ++p) {
			if (c == *p) {
				c = '_';
				break;
			}
		}
	}
	return s;
}

} // namespace


// Default for models without a computation: the arguments are ignored and the result tells whether
// the conditions were complete anyway. A model that needs generated data has to override this to
// succeed.
bool ClimateModelDataBase::generate(std::vector<ClimateCond> & /*climateConds*/, const WTX::ClimateDataLoader * /*climateData*/,
									const ClimateDataFileOptions & /*options*/)
{
	return isReadyWithoutGeneration();
}


// With checkNames a condition must match in type and name, otherwise the type alone is enough. A
// model that provides no quantities gives true, since nothing can be missing.
bool ClimateModelDataBase::hasConditions(const std::vector<ClimateCond> & climateConds, bool checkNames) const {
	for (int q : providedQuantities()) {
		const std::string name = checkNames ? generatedClimateCondName(q, m_key, m_interfaceName) : std::string();
		bool found = false;
		for (const ClimateCond & cc : climateConds) {
			if (cc.m_type == q && (!checkNames || cc.m_name == name)) {
				found = true;
				break;
			}
		}
		if (!found)
			return false;
	}
	return true;
}


// Example: type 0, indoor type 3 and interface "Wall" give "Wall:Indoor", then the keyword of the
// quantity, then "WTA". Unknown types and subtypes give an empty string instead of an exception.
// Conditions are looked up by this exact text, so a changed suffix no longer matches names stored
// earlier.
std::string ClimateModelDataBase::generatedClimateCondName(int quantity, const InterfaceModelKey & key,
														   const std::string & interfaceName)
{
	switch (key.m_type) {
		case 0 : {
			const char * suffix = nullptr;
			switch (key.m_climateTypeIndoor) {
				// Both indoor types share one suffix, so the name does not tell them apart.
				case 0 : case 1 :	suffix = "DIN4108_2001"; break;
				case 2 :			suffix = "DIN4108_2014"; break;
				case 3 :			suffix = "WTA"; break;
				case 4 :			suffix = "WTA2025"; break;
				case 5 :			suffix = "ASHRAE160Simplified"; break;
				case 6 :			suffix = "ASHRAE160Intermediate"; break;
				case 7 :			suffix = "User"; break;
				default :			return std::string();
			}
			return interfaceName + ":Indoor" + KeywordList::Keyword("ClimateCond::condition_t", quantity) + suffix;
		}
		case 1 :
			if (key.m_climateTypeOutdoor == 0)
				return interfaceName + ":Outdoor" + KeywordList::Keyword("ClimateCond::condition_t", quantity) + "DIN4108";
			if (key.m_climateTypeOutdoor == 1) {
				// validates the quantity like the other branches do
				KeywordList::Keyword("ClimateCond::condition_t", quantity);
				// The location's climate does not belong to one interface, so the interface name
				// plays no part here.
				return locationClimateReference(static_cast<ClimateCond::condition_t>(quantity));
			}
			return std::string();
		case 3 : {
			const char * suffix = nullptr;
			switch (key.m_climateTypeGround) {
				case 0 :	suffix = "DIN4108"; break;
				case 1 :
					// This ground type takes its temperature from the location's climate, while
					// other quantities get a name of their own with the suffix below.
					if (quantity == ClimateCond::CT_Temperature)
						return locationClimateReference(ClimateCond::CT_Temperature);
					suffix = "DIN4108_3_L1M";
					break;
				case 2 :	suffix = "DIN4108_3_Critical"; break;
				case 3 :	suffix = "WTA2025"; break;
				default :	return std::string();
			}
			return interfaceName + "_Ground" + KeywordList::Keyword("ClimateCond::condition_t", quantity) + suffix;
		}
		default :
			return std::string();
	}
}


std::string ClimateModelDataBase::sanitizeInterfaceName(const std::string & name) {
	return replaceChars(name, "\\/:");
}


std::string ClimateModelDataBase::sanitizeFileName(const std::string & name) {
	return replaceChars(name, "\\/:&?*");
}


std::string ClimateModelDataBase::generatedClimateFileName(int quantity) const {
	// The second pass also replaces the ':' that the name builder itself inserts: interface
	// "Wall/1" leads to a file name starting with "Wall_1_Indoor".
	return sanitizeFileName(generatedClimateCondName(quantity, m_key, sanitizeInterfaceName(m_interfaceName))) + ".ccd";
}


std::string ClimateModelDataBase::generatedClimateFileClash(const std::vector<Interface> & interfaces) {
	std::vector<std::pair<std::string, std::string> > files;
	for (const Interface & iface : interfaces) {
		const InterfaceModelBase * model = iface.interfaceModel();
		const ClimateModelDataBase * data = model == nullptr ? nullptr : model->climateModelData().get();
		// Interfaces without a model or climate data, or with conditions that need no generation,
		// are left out of the comparison.
		if (data == nullptr || data->isReadyWithoutGeneration())
			continue;
		for (const auto & cc : data->m_climateConditions)
			files.emplace_back(iface.m_name, data->generatedClimateFileName(cc.first));
	}
	// The namespace is needed to reach the free function, as the plain name would find this member
	// first.
	return KORVINA::generatedClimateFileClash(files);
}


// Prepares name, type and kind only; the data follow in generate().
void ClimateModelDataBase::setupGeneratedPair() {
	for (int q : {ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity}) {
		ClimateCond & cc = m_climateConditions[q];
		cc.m_name = generatedClimateCondName(q, m_key, m_interfaceName);
		cc.m_type = static_cast<ClimateCond::condition_t>(q);
		cc.m_kind = ClimateCond::CK_WTX;
	}
}


bool ClimateModelDataBase::generateByComputation(std::vector<ClimateCond> & climateConds,
												 const WTX::ClimateDataLoader * climateData,
												 const ClimateDataFileOptions & options,
												 const Computation & computation, const char * comment) const
{
	// Uses find() because the map is const here; a missing entry gives an empty name.
	auto entry = [this](int q) {
		std::map<int, ClimateCond>::const_iterator it = m_climateConditions.find(q);
		return it == m_climateConditions.end() ? std::string() : it->second.m_name;
	};
	const std::string nameT = entry(ClimateCond::CT_Temperature);
	const std::string nameRH = entry(ClimateCond::CT_RelativeHumidity);

	ClimateCond * condT = nullptr;
	ClimateCond * condRH = nullptr;
	// The first match of each type wins. The pointers stay valid because the list is not resized
	// in this method.
	for (ClimateCond & cc : climateConds) {
		if (condT == nullptr && cc.m_type == ClimateCond::CT_Temperature && cc.m_name == nameT)
			condT = &cc;
		if (condRH == nullptr && cc.m_type == ClimateCond::CT_RelativeHumidity && cc.m_name == nameRH)
			condRH = &cc;
	}
	if (condT == nullptr || condRH == nullptr || climateData == nullptr)
		return false;

	if (!computation(*condT, *condRH, *climateData))
		return false;

	const std::string interfaceText = sanitizeInterfaceName(m_interfaceName);
	const std::string commentText = ZEK::MessageFormatter(comment).arg(interfaceText).str();
	writeGeneratedClimateData(*condT, options, commentText);
	writeGeneratedClimateData(*condRH, options, commentText);
	return true;
}


void ClimateModelDataBase::writeGeneratedClimateData(ClimateCond & cc, const ClimateDataFileOptions & options,
													 const std::string & comment) const
{
	// An empty directory switches the file output off, and the condition keeps its kind and
	// computed data.
	if (options.m_directory.str().empty())
		return;
	const std::string fileName = generatedClimateFileName(cc.m_type);
	// the name comes from the project file: it must stay a plain file name inside the directory
	checkSafeFileName(fileName, "generated climate data file", "[ClimateModelDataBase::writeGeneratedClimateData]");
	const ZEK::Path path = options.m_directory / fileName;
	// Written before the condition is switched to the file, so if this throws, the condition does
	// not refer to a file that was never completed.
	cc.writeCCDFile(path, comment, true);
	if (options.m_referToFile) {
		cc.m_kind = ClimateCond::CK_TabulatedData;
		cc.m_filename = path;
	}
}

} // namespace KORVINA

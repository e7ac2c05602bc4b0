#include <KORVINA/SolverSettings.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/KeywordList.h>

#include "SectionReading.h"

namespace KORVINA {

SolverSettings::SolverSettings() {
	struct Default {
		para_t		p;
		double		value;
		const char*	unit;
	};
	static const Default DEFAULTS[] = {
		{ P_MaxTimeStep,				30,		"min" },
		{ P_MinTimeStep,				1e-10,	"s" },
		{ P_InitialTimeStep,			0.01,	"s" },
		{ P_RelTol,						1e-5,	"---" },
		{ P_AbsTolEnergy,				1,		"J" },
		{ P_AbsTolMoisture,				1e-6,	"kg" },
		{ P_AbsTolAir,					1e-6,	"kg" },
		{ P_AbsTolSalt,					1e-12,	"kg" },
		{ P_AbsTolPollutant,			1e-10,	"kg" },
		{ P_IterativeSolverConvCoeff,	0.08,	"---" },
		{ P_MaxOrder,					5,		"---" },
		{ P_MaxNonlinIter,				3,		"---" },
		{ P_MaxKrylovDim,				10,		"---" },
	};
	for (const Default & d : DEFAULTS)
		m_para[d.p] = ZEK::Parameter(KeywordList::Keyword("SolverSettings::para_t", d.p), d.value, d.unit);
	for (int f = 0; f < NUM_F; ++f)
		m_flags[f].set(KeywordList::Keyword("SolverSettings::flag_t", f), true);
}


std::string SolverSettings::stepLimitsProblem() const {
	const ZEK::Parameter & minStep = m_para[P_MinTimeStep];
	const ZEK::Parameter & maxStep = m_para[P_MaxTimeStep];
	if (minStep.name.empty() || maxStep.name.empty() || !(minStep.value > maxStep.value))
		return std::string();
	return ZEK::MessageFormatter("MinTimeStep %1 %2 is larger than MaxTimeStep %3 %4.")
		.arg(minStep.valueText(6)).arg(minStep.IO_unit.name()).arg(maxStep.valueText(6)).arg(maxStep.IO_unit.name()).str();
}


void SolverSettings::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[SolverSettings::readXML]";
	const char * const SECTION = "SolverParameter";

	// looks up a choice keyword; an unknown one is reported with the element's own message
	auto choice = [FUNC_ID](const TiXmlElement * c, const char * enumType, const char * errorText) {
		try {
			return KeywordList::Enumeration(enumType, SectionReading::text(c));
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, errorText, FUNC_ID);
		}
	};

	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, SECTION, FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			if (cName == "Integrator")
				m_integrator = choice(c, "SolverSettings::integrator_t", "Invalid keyword for Integrator attribute");
			else if (cName == "LESSolver")
				m_lesSolver = choice(c, "SolverSettings::lesSolver_t", "Invalid keyword for LESSolver attribute");
			else if (cName == "Preconditioner")
				m_preconditioner = choice(c, "SolverSettings::precond_t", "Invalid keyword for Preconditioner attribute");
			else if (cName == "ZEK:Parameter")
				SectionReading::readParameter(c, "SolverSettings::para_t", m_para);
			else if (cName == "ZEK:Flag")
				SectionReading::readFlag(c, "SolverSettings::flag_t", m_flags);
			else
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in 'SolverParameter' section.")
										  .arg(cName), ZEK::MessageType::Warning, nullptr, -1);
		});
	}
}

} // namespace KORVINA

/*
 * Reads the material files the project refers to, in their order, and stops with an exception at a
 * material that lacks a transport function the balances in use need. The order matters to other
 * code, which takes the index of a material as the index of its reference. Elements point into
 * m_materials, so such pointers may be taken only after the list is complete: a growing vector
 * moves its contents.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/Disc.h>
#include <KORVINA/Init.h>

#include <PORA/Material.h>
#include <PORA/MaterialIdentification.h>
#include <PORA/MoistureTransport.h>

#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::setupMaterials]";

// A flag without a name counts as not set, whatever its state says.
bool flagSet(const KORVINA::Init & init, KORVINA::Init::flag_t flag) {
	const ZEK::Flag & f = init.m_flags[flag];
	return !f.name.empty() && f.state;
}

/*! The transport functions that the balances in use need and the material lacks, as one text. */
std::string missingParametrization(const PORA::Material & m, unsigned int balanceFlags, bool kirchhoff) {
	typedef PORA::MaterialIdentification MI;
	// The flags tell which functions the material has; setupMaterials() therefore asks only after
	// prepareCalculation().
	const int pf = m.parametrizationFlags();
	std::string missing;
	if ((balanceFlags & BE_ENERGY) && !(pf & PORA::Material::PF_HEAT_CONDUCTION))
		missing += "Missing or incomplete parametrization for thermal transport. Cannot simulate with energy "
				   "balance equation.";
	if (balanceFlags & BE_MOISTURE) {
		// A tight material needs no function for the flow it blocks, so its flag replaces the
		// parametrization here and in the vapour and air tests.
		if (!m.m_identification.hasFlag(MI::WATER_TIGHT) && !(pf & PORA::Material::PF_LIQUID_TRANSPORT))
			missing += "Missing or incomplete parametrization for liquid water transport.";
		if (!m.m_identification.hasFlag(MI::VAPOR_TIGHT) && !(pf & PORA::Material::PF_VAPOR_DIFFUSION))
			missing += "Missing or incomplete parametrization for water vapor diffusion.";
		const PORA::MoistureTransport & liquidU = m.m_moistureTransport[0];
		// Without the Kirchhoff potential the liquid flow needs Kl data: a Dl model, or an empty
		// Kl function, is refused even though a liquid parametrization is present.
		if (!kirchhoff && (pf & PORA::Material::PF_LIQUID_TRANSPORT) &&
			(liquidU.m_liquidModel == PORA::MoistureTransport::LiquidModel::DL ||
			 liquidU.m_functions[PORA::MoistureTransport::F_lgKl_Thetal].empty()))
		{
			missing += "Missing Kl(ThetaL) spline data. If not available or when Dl(Thetal) shall be used, the "
					   "Kirchhoff-potential calculation must be enabled.";
		}
	}
	if ((balanceFlags & BE_AIR) && !m.m_identification.hasFlag(MI::AIR_TIGHT) &&
		!(pf & PORA::Material::PF_AIR_TRANSPORT))
	{
		missing += "Missing or incomplete parametrization for air transport.";
	}
	return missing;
}

} // namespace


void ModelImpl::setupMaterials() {
	typedef PORA::MaterialIdentification MI;
	ZEK::postMessage("\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage("Reading material data files\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	const KORVINA::Init & init = m_project.m_init;
	const bool strictChecks = flagSet(init, KORVINA::Init::F_UseStrictMaterialChecks);
	const bool liquidGravity = flagSet(init, KORVINA::Init::F_UseBouyancyLiquid);
	const bool kirchhoff = flagSet(init, KORVINA::Init::F_UseKirchhoffPotential);
	const bool moisture = (m_balanceFlags & BE_MOISTURE) != 0;
	// Gravity acts on the liquid only where flow in y is possible: with more than one row, or in
	// the rotationally symmetric geometry.
	const bool transportInY = m_project.m_disc.YSteps.m_data.size() > 1 ||
			m_project.m_disc.geometry() == KORVINA::Disc::GT_RSym;

	for (const KORVINA::MaterialReference & ref : m_project.m_materials.m_materials) {
		const ZEK::Path path = ref.m_filename.withReplacedPlaceholders(m_project.m_placeholders);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1\n").arg(path), ZEK::MessageType::Progress, FUNC_ID, 2);

		m_materials.emplace_back();
		PORA::Material & m = m_materials.back();
		// the material library's own function checks throw instead of warning under strict checks
		m.m_materialErrorsFatal = strictChecks;
		m.read(path);

		const std::string name = m.m_identification.m_name.string("en", true);
		if (moisture && m.m_identification.hasFlag(MI::LIQUID_TRANSPORT_REQUIRES_GRAVITY) &&
			!(liquidGravity && transportInY))
		{
			const std::string problem = ZEK::MessageFormatter("Material '%1' requires gravity for liquid water "
															  "transport, but %2.").arg(name)
					.arg(liquidGravity ? "transport in y-direction is not possible" : "liquid gravity is disabled")
					.str();
			if (strictChecks)
				throw ZEK::Exception(problem, FUNC_ID);
			ZEK::postMessage(problem + " Liquid water transport is disabled for this material.",
							 ZEK::MessageType::Warning, FUNC_ID, 1);
			// Set before prepareCalculation() and the check below, so that both see the material
			// as water tight and the check does not ask for a liquid transport function.
			m.m_identification.m_flags |= MI::WATER_TIGHT;
		}

		m.prepareCalculation(moisture);

		// Several gaps are gathered into one text, so a single exception reports them together.
		const std::string missing = missingParametrization(m, m_balanceFlags, kirchhoff);
		if (!missing.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Error during initialization of material '%1' [#%2]:\n%3")
								 .arg(name).arg(m.m_ID).arg(missing), FUNC_ID);
	}
}

} // namespace KORVINA_MODEL

#ifndef KORVINA_MODEL_ModuleProjectSettingsH
#define KORVINA_MODEL_ModuleProjectSettingsH

#include <PORA/Material.h>

namespace KORVINA_MODEL {

/*! The project settings and material flags that the physics modules read, taken from the
	current model (modules in the evaluation read the settings once at set-up; the material
	accessors are inline). A flag counts as on only when it is named and true; a parameter counts as
	present only when it is named.
*/
class ModuleProjectSettings {
public:
	/*! True when the simulation flag (KORVINA::Init::flag_t) is on. */
	static bool initFlag(int flag);
	/*! True when the simulation parameter (KORVINA::Init::para_t) is present. */
	static bool initParaSet(int para);
	/*! The simulation parameter's value in its base unit (0 when not present). */
	static double initPara(int para);
	/*! The output parameter (KORVINA::Outputs::para_t) in its base unit, or the default when it
		is not present. */
	static double outputPara(int para, double defaultValue);
	/*! True when the material carries the identification flag (MaterialIdentification::Flags). */
	static bool materialFlag(const PORA::Material & material, unsigned int flag) {
		return (material.m_identification.m_flags & flag) != 0;
	}
	/*! True when the material is both vapour and water tight (it holds no moisture). */
	static bool isMoistureTight(const PORA::Material & material) {
		return materialFlag(material, PORA::MaterialIdentification::VAPOR_TIGHT) &&
			   materialFlag(material, PORA::MaterialIdentification::WATER_TIGHT);
	}
	/*! THETA_EFF of the material in m3/m3. */
	static double thetaEff(const PORA::Material & material) {
		return material.m_paraStorage[PORA::Material::MP_THETA_EFF].value;
	}
	/*! True when the console verbosity of the active message handler is at least level. */
	static bool consoleVerbosityAtLeast(int level);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleProjectSettingsH

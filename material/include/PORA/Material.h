#ifndef PORA_MaterialH
#define PORA_MaterialH

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include <PORA/AirTransport.h>
#include <PORA/MaterialIdentification.h>
#include <PORA/MoistureStorage.h>
#include <PORA/MoistureTransport.h>
#include <PORA/ThermalStorage.h>
#include <PORA/ThermalTransport.h>
#include <PORA/VaporContactResistanceModel.h>

namespace PORA {

/*! One material of the material model: identification, base parameters and the function groups
	of its storage and transport properties, read from a material file.

	Usage: construct, read() the file, prepareCalculation() once, then evaluate the function groups.
	Direction index 0 is U, 1 is V, 2 is W in all directional parameters and group arrays.
*/
class Material {
public:
	/*! Sections of a material file with header (keyword enumeration "Material::Sections"). */
	enum Sections {
		MS_IDENTIFICATION,
		MS_STORAGE_BASE_PARAMETERS,
		MS_TRANSPORT_BASE_PARAMETERS,
		MS_MECHANICAL_BASE_PARAMETERS,
		MS_THERMAL_STORAGE,
		MS_MOISTURE_STORAGE,
		MS_MOISTURE_TRANSPORT,
		MS_HEAT_TRANSPORT,
		MS_AIR_TRANSPORT,
		MS_MOISTURE_TRANSPORT_V,
		MS_HEAT_TRANSPORT_V,
		MS_AIR_TRANSPORT_V,
		MS_MOISTURE_TRANSPORT_W,
		MS_HEAT_TRANSPORT_W,
		MS_AIR_TRANSPORT_W,
		MS_MEASURED_DATA,
		MS_VAPOR_CONTACT_RESISTANCE,
		NUM_Sections
	};

	/*! Sections of a header-less file (keyword enumeration "Material::SectionsPreV6"). */
	enum SectionsPreV6 {
		MSPreV6_MATERIAL,
		MSPreV6_IDENTIFICATION,
		MSPreV6_GENERAL,
		MSPreV6_MRC,
		MSPreV6_MOISTTRANS,
		MSPreV6_HEATTRANS,
		MSPreV6_AIRTRANS,
		MSPreV6_PARAMETER,
		MSPreV6_PCMMATERIAL,
		NUM_SectionsPreV6
	};

	/*! Storage base parameters (keyword enumeration "Material::ParaStorage"). */
	enum ParaStorage {
		MP_RHO,				///< Density in kg/m3.
		MP_CE,				///< Specific heat capacity in J/kgK.
		MP_THETA_POR,		///< Pore volume in m3/m3.
		MP_THETA_EFF,		///< Effective saturation in m3/m3.
		MP_THETA_CAP,		///< Capillary saturation in m3/m3.
		MP_THETA_LIM_HYG,	///< Hygroscopic limit in m3/m3.
		MP_THETA_80,		///< Moisture content at 80 % relative humidity in m3/m3.
		NUM_ParaStorage
	};

	/*! Transport base parameters (keyword enumeration "Material::ParaTransport"). */
	enum ParaTransport {
		MP_LAMBDA,
		MP_AW,
		MP_MEW,
		MP_SD,
		MP_KLEFF,
		MP_DLEFF,
		MP_KG,
		MP_LAMBDA_V,
		MP_AW_V,
		MP_MEW_V,
		MP_SD_V,
		MP_KLEFF_V,
		MP_DLEFF_V,
		MP_KG_V,
		MP_LAMBDA_W,
		MP_AW_W,
		MP_MEW_W,
		MP_SD_W,
		MP_KLEFF_W,
		MP_DLEFF_W,
		MP_KG_W,
		MP_LAMBDA_DESIGN,
		NUM_ParaTransport
	};

	/*! Mechanical base parameters (keyword enumeration "Material::ParaMechanical"). */
	enum ParaMechanical {
		MP_ALPHA,
		MP_BETA_THETA_L,
		MP_BETA_THETA_L2,
		MP_ALPHA_V,
		MP_BETA_THETA_L_V,
		MP_ALPHA_W,
		MP_BETA_THETA_L_W,
		NUM_ParaMechanical
	};

	/*! Bits of parametrizationFlags(): the transport processes the material is parametrised for. */
	enum ParametrizationFlags {
		PF_HEAT_CONDUCTION	= 1,
		PF_VAPOR_DIFFUSION	= 2,
		PF_LIQUID_TRANSPORT	= 4,
		PF_AIR_TRANSPORT	= 8
	};

	/*! Every member empty; anisotropy 3 until a file is read. */
	Material();
	Material(const Material &) = default;
	Material & operator=(const Material &) = default;
	virtual ~Material();

	/*! Empties file name, identification (except its colour), parameters and every function group;
		anisotropy 3, ID 0, version 0.0, no stored parametrization flags.
	*/
	void clear();

	/*! Reads a material file (with 16-byte header "K6MA", or a header-less file of the previous
		generation). The material is cleared first; after a failure it is partly filled.
			hrow ZEK::Exception for every failure.
	*/
	void read(const ZEK::Path & filename);

	/*! Splits the lines of a material file (after its header) into sections and hands each section
		to its reader. With preV6 the section names and conversion of header-less files are used.
			hrow ZEK::Exception "Error reading material file '...'." with the cause beneath it.
	*/
	void readASCII(const std::vector<std::string> & lines, bool preV6);

	/*! Reads one "KEYWORD = value unit" line of a base parameter section.
			hrow ZEK::Exception "Error reading material base parameter section!" with the cause beneath it.
	*/
	void readASCIIParameterFromLine(const std::string & line);

	/*! Reads the first list of lines (identification section of a header-less file) with the old
		identification rules and sets the hatching to the category's default.
	*/
	void readASCIIPreV6Parameters(const std::vector<std::vector<std::string> > & sections);

	/*! Prepares every function group for evaluation, derives THETA_80 when it is missing and stores
		the parametrization flags.
		\param moistureBalance True when the simulation solves the moisture balance; the moisture
			transport groups are prepared only then.
			hrow ZEK::Exception of the function groups; those of the transport groups are wrapped in
			"Error initializing material '...'.".
	*/
	void prepareCalculation(bool moistureBalance);

	/*! Bit set of ParametrizationFlags: the stored one after prepareCalculation(), else computed afresh. */
	int parametrizationFlags() const {
		return m_parametrizationFlags != -1 ? m_parametrizationFlags : computeParametrizationFlags();
	}

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Writes the material file: the path's extension is replaced by "m6" ("m6b" in binary form,
		which holds only the header). The file name becomes the path written to.
		Defined in the editor-side library.
			hrow ZEK::Exception for an empty path and when the file cannot be written.
	*/
	void write(const ZEK::Path & path, bool binary, bool writeAllKeywords);
	/*! Writes the text form as above, then sets the file name to the path as given.
		Defined in the editor-side library.
	*/
	void write(const ZEK::Path & path);
	/*! Writes the text body (identification, base parameters, function groups) with the indentation.
		An empty identification date becomes today's date. Defined in the editor-side library.
	*/
	void writeASCII(std::ostream & out, unsigned int indent, bool writeAllKeywords);
	/*! Writes the three base-parameter sections. Defined in the editor-side library. */
	void writeASCIIParameters(std::ostream & out, unsigned int indent, bool writeAllKeywords) const;

	/*! Reads a material from keyword text (without file header), current or pre-V6 section layout.
		Defined in the editor-side library.
			hrow ZEK::Exception "Error reading material file '...'." or "Error reading material '...'."
	*/
	void readASCII(const std::string & text, bool preV6);
	/*! As above, reading the text from a stream. Defined in the editor-side library. */
	void readASCII(std::istream & in, bool preV6);
	/*! Reads every keyword line of the text as base parameter. Defined in the editor-side library. */
	void readASCIIParameters(const std::string & text);
	/*! Reads the identification text of a pre-V6 material and sets the hatching to the category's
		default. Defined in the editor-side library.
	*/
	void readASCIIPreV6Parameters(const std::string & text);

	/*! The file the material was read from. */
	ZEK::Path					m_filename;
	/*! Direction sets beyond U: 0 (U only), 1 (U, V), 2 (U, V, W); 3 before a file is read. */
	int							m_anisotropy = 3;
	/*! Material ID from the file name; 0 when none. */
	int							m_ID = 0;
	/*! Identification block. */
	MaterialIdentification		m_identification;
	/*! Storage base parameters, values in base SI units. */
	ZEK::Parameter				m_paraStorage[NUM_ParaStorage];
	/*! Transport base parameters, values in base SI units. */
	ZEK::Parameter				m_paraTransport[NUM_ParaTransport];
	/*! Mechanical base parameters, values in base SI units. */
	ZEK::Parameter				m_paraMechanical[NUM_ParaMechanical];
	/*! Heat storage function group. */
	ThermalStorage				m_thermalStorage;
	/*! Moisture storage function group. */
	MoistureStorage				m_moistureStorage;
	/*! Moisture transport function groups of the directions U, V, W. */
	MoistureTransport			m_moistureTransport[3];
	/*! Thermal transport function groups of the directions U, V, W. */
	ThermalTransport			m_thermalTransport[3];
	/*! Air transport function groups of the directions U, V, W. */
	AirTransport				m_airTransport[3];
	/*! Measured data (geometry and experiments) kept for the material database; not read here. */
	std::map<std::string, std::string>	m_measuredData[2];
	/*! Vapour contact resistance function group. */
	VaporContactResistanceModel	m_vaporContactResistance;
	/*! Major version of the file format (5 for header-less files). */
	int							m_majorVersion = 0;
	/*! Minor version of the file format (6 for header-less files). */
	int							m_minorVersion = 0;

	/*! Setting of the material model: when true, material problems that are otherwise only
		warned about during the preparation are thrown as ZEK::Exception. The simulation model
		passes its strict material checks setting; clear() keeps the value.
	*/
	bool						m_materialErrorsFatal = false;

	/*! Parametrization flags stored by prepareCalculation(); -1 when none are stored. */
	int							m_parametrizationFlags = -1;

private:
	/*! The parametrization flags from the identification flags and the prepared groups. */
	int computeParametrizationFlags() const;

	/*! Reads the function groups of all directions from the file sections, indexed by Sections
		(each section given as its lines or as one text: the groups read both), and sets
		m_anisotropy. Used by the file reader and by the editor's text reader.
		Throws when W-direction data come without V-direction data.
	*/
	template <typename SectionList>
	void readFunctionGroups(const SectionList & sections, const char * funcId);
};


template <typename SectionList>
void Material::readFunctionGroups(const SectionList & sections, const char * funcId) {
	m_thermalStorage.read(sections[MS_THERMAL_STORAGE]);
	m_moistureStorage.read(sections[MS_MOISTURE_STORAGE]);

	m_anisotropy = 0;
	m_moistureTransport[0].read(sections[MS_MOISTURE_TRANSPORT]);
	m_thermalTransport[0].read(sections[MS_HEAT_TRANSPORT]);
	m_airTransport[0].read(sections[MS_AIR_TRANSPORT]);

	if (!sections[MS_MOISTURE_TRANSPORT_V].empty() || !sections[MS_HEAT_TRANSPORT_V].empty() ||
		!sections[MS_AIR_TRANSPORT_V].empty() || !m_paraTransport[MP_LAMBDA_V].name.empty() ||
		!m_paraTransport[MP_MEW_V].name.empty() || !m_paraTransport[MP_KG_V].name.empty())
	{
		m_anisotropy = 1;
		m_moistureTransport[1].read(sections[MS_MOISTURE_TRANSPORT_V]);
		m_thermalTransport[1].read(sections[MS_HEAT_TRANSPORT_V]);
		m_airTransport[1].read(sections[MS_AIR_TRANSPORT_V]);
	}

	if (!sections[MS_MOISTURE_TRANSPORT_W].empty() || !sections[MS_HEAT_TRANSPORT_W].empty() ||
		!sections[MS_AIR_TRANSPORT_W].empty() || !m_paraTransport[MP_LAMBDA_W].name.empty() ||
		!m_paraTransport[MP_MEW_W].name.empty() || !m_paraTransport[MP_KG_W].name.empty())
	{
		if (m_anisotropy != 1)
			throw ZEK::Exception("Found W-direction parameters but no V-direction parameters are given. "
								 "Invalid anisotropic material format!", funcId);
		m_anisotropy = 2;
		m_moistureTransport[2].read(sections[MS_MOISTURE_TRANSPORT_W]);
		m_thermalTransport[2].read(sections[MS_HEAT_TRANSPORT_W]);
		m_airTransport[2].read(sections[MS_AIR_TRANSPORT_W]);
	}

	m_vaporContactResistance.read(sections[MS_VAPOR_CONTACT_RESISTANCE]);
}


/*! Tests the storage parameter (Material::ParaStorage) of that index: true when it is set and its
	value lies within [minimum, maximum]. Otherwise a warning naming the parameter and the group
	is posted at verbosity level 3 with the caller's location, and false is returned.
*/
bool checkStorageParameter(const Material & m, int index, const std::string & group,
						   const std::string & location, double minimum, double maximum);

/*! Tests the transport parameter (Material::ParaTransport) of that index, as checkStorageParameter(). */
bool checkTransportParameter(const Material & m, int index, const std::string & group,
							 const std::string & location, double minimum, double maximum);

/*! Why a parameter a model needs cannot be used, in the user's words: "RHO is necessary for thermal
	storage." when it is not given, "RHO (0 kg/m3) must be greater than 0 for thermal storage." when
	its value is zero, negative or below the smallest usable value, "RHO is not a finite number: ..." for
	an infinite or undefined value.
	Empty when it is given with a finite value of at least minimum (which is greater than 0).
*/
std::string requiredParameterProblem(const ZEK::Parameter & p, const std::string & keyword,
									 const std::string & purpose, double minimum);

/*! For a parameter whose exact 0 (or absence) switches a model part off: the reason in the user's
	words, as requiredParameterProblem() gives it, when the parameter is given with any other value
	outside [minimum, maximum] ("MEW (1e-300 -) is too small for water vapor diffusion: it must be at
	least 1e-20 -."). Empty when it is absent, exactly 0 or within the bounds.
*/
std::string switchParameterProblem(const ZEK::Parameter & p, const std::string & keyword,
								   const std::string & purpose, double minimum, double maximum);

} // namespace PORA

#endif // PORA_MaterialH

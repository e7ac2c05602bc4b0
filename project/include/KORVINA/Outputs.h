#ifndef KORVINA_OutputsH
#define KORVINA_OutputsH

#include <vector>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>

class TiXmlElement;

namespace KORVINA {

/*! The outputs section of a project: output grids, output files and the settings that apply to
	all result files.
*/
class Outputs {
public:
	/*! Parameters (keywords of "Outputs::para_t"). */
	enum para_t {
		P_MaximumHygricRH,		// Keyword: MaximumHygricRH
		P_ThermalExpansionTRef,	// Keyword: ThermalExpansionTRef
		P_HygricExpansionRHRef,	// Keyword: HygricExpansionRHRef
		NUM_P
	};

	/*! Integer parameters (keywords of "Outputs::intpara_t"). */
	enum intpara_t {
		IP_AsciiPrecision,		// Keyword: AsciiPrecision
		NUM_IP
	};

	/*! Time unit h, text format, AsciiPrecision -1, MaximumHygricRH 95 %. */
	Outputs();

	/*! Copies everything; output files linked to a grid of other are linked to the copy's grid
		of the same position, so that no link points into other.
	*/
	Outputs(const Outputs & other);
	/*! Same as the copy constructor. */
	Outputs & operator=(const Outputs & other);

	/*! Reads an Outputs element; lists grow, settings are overwritten. Throws a ZEK::Exception,
		or passes on the std::runtime_error of a malformed ZEK element.
	*/
	void readXML(const TiXmlElement * element);

	/*! Checks the reference values and every output grid. Throws a ZEK::Exception. */
	void checkParameters() const;

	/*! The output grids. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends comment, Outputs element and separator when the outputs differ from the defaults. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;
	/*! Equal file and grid names in order, flags, time units, parameters and AsciiPrecision. */
	bool operator==(const Outputs & other) const;
	bool operator!=(const Outputs & other) const { return !(*this == other); }

	std::vector<OutputGrid>		m_grids;
	/*! The output files. */
	std::vector<OutputFile>		m_outputFiles;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter				m_para[NUM_P];
	/*! Integer parameters, indexed by intpara_t. */
	ZEK::IntParameter			m_intpara[NUM_IP];
	/*! Time unit of the result files. */
	ZEK::Unit					m_timeUnit;
	/*! Binary result files when set and on. */
	ZEK::Flag					m_binaryFormat;

private:
	/*! Re-links the output files that point into the grids of other to the own grids. */
	void relinkGrids(const Outputs & other);
};

} // namespace KORVINA

#endif // KORVINA_OutputsH

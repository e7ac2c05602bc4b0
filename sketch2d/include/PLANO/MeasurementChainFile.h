#ifndef PLANO_MeasurementChainFileH
#define PLANO_MeasurementChainFileH

#include <vector>

#include <QString>

#include <PLANO/MeasurementChainInfo.h>

namespace PLANO {

/*! The XML text of a measurement chain file (root KorvinaProject) with the chains. */
QString writeMeasurementChainFile(const std::vector<MeasurementChainInfo> & chains);

/*! Reads the chains of a measurement chain file. Throws std::runtime_error with the reason
	("file not found: ", "cannot open file:  ", "Measurement Chain without orientation!",
	"Interface without direction!", an invalid range or an XML error); no chain is returned then.
*/
std::vector<MeasurementChainInfo> readMeasurementChainFile(const QString & path);

/*! The parts of the text between the separators that are decimal integers, in order. */
std::vector<int> splitToIntegers(const QString & text, const QString & separator);

} // namespace PLANO

#endif // PLANO_MeasurementChainFileH

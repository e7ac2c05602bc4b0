/*
 * Reads the data that tie one VOC to one material and derives the diffusion resistance factor from
 * them. read() stores the two ids, the diffusion coefficient and the partition coefficient;
 * computeMuFactor() must follow, with the VOC that belongs to the entry.
 */
#include <EMIX/VocMatData.h>

#include <ZEK/StringUtils.h>

#include "../ChemistryText.h"

namespace EMIX {

namespace {

/*! Reference temperature of the diffusion resistance factor (23 C) in K. */
const double MU_REFERENCE_TEMPERATURE = 296.15;

using HALITE::detail::leadingNumber;

} // namespace


void VocMatData::clear() {
	*this = VocMatData();
}


bool VocMatData::read(const std::string & entryText, std::string & errmsg) {
	HALITE::detail::ClassicStream in(entryText);
	std::string lines[5];
	const bool linesMissing = !HALITE::detail::readLines(in, lines, 5);
	m_vocId = ZEK::trimmed(lines[1], HALITE::detail::TRIM_CHARS);
	m_materialId = ZEK::trimmed(lines[2], HALITE::detail::TRIM_CHARS);
	if (!leadingNumber(lines[3], m_DM)) {
		errmsg += "[VocMatData::read]  Error reading diffusion coefficient DM in VOC-Material-Data entry: \n  " + entryText + "\n";
		return false;
	}
	// The factor also needs the VOC's diffusion coefficient in air, so it stays 0 until
	// computeMuFactor() runs.
	m_muFactor = 0;
	if (!leadingNumber(lines[4], m_partitionCoefficient)) {
		errmsg += "[VocMatData::read]  Error reading partition coefficient in VOC-Material-Data entry: \n  " + entryText + "\n";
		return false;
	}
	if (linesMissing) {
		errmsg += "[VocMatData::read]  Missing data in VOC-Material-Data entry: \n  " + entryText + "\n";
		return false;
	}
	return true;
}


void VocMatData::computeMuFactor(const VocData & voc) {
	if (m_materialId == "Air") {
		// air itself: no resistance against diffusion
		m_isAir = true;
		m_muFactor = 1.0;
		return;
	}
	// With Dair = 1e-5, a partition coefficient of 100 and DM = 1e-9 the factor is 1e-5/1e-7 =
	// 100. Dair() throws if the VOC has no diffusion spline.
	m_muFactor = voc.Dair(MU_REFERENCE_TEMPERATURE)/(m_partitionCoefficient*m_DM);
}

} // namespace EMIX

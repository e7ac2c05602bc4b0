// Reading and comparing version numbers of the form major.minor.patch.

#include <vector>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Version.h>

namespace ZEK {

namespace {

/*! Reads the first n dot-separated numbers of a version text into numbers[0..n-1]. */
bool readVersionParts(const std::string & versionText, unsigned int n, unsigned int * numbers[]) {
	std::vector<std::string> parts;
	explode(versionText, parts, '.', true);
	// Surplus parts are ignored: with n = 2, "6.1.3" yields 6 and 1.
	if (parts.size() < n)
		return false;
	for (unsigned int i = 0; i < n; ++i) {
		try {
			*numbers[i] = string2val<unsigned int>(parts[i]);
		}
		catch (Exception &) {
			// Parts before the failing one are already stored, so after false the caller's numbers
			// may be partly overwritten.
			return false;
		}
	}
	return true;
}

} // namespace


bool Version::readMajorMinorPatch(const std::string & versionText, unsigned int & major,
	unsigned int & minor, unsigned int & patch)
{
	unsigned int * numbers[3] = { &major, &minor, &patch };
	return readVersionParts(versionText, 3, numbers);
}


bool Version::readMajorMinor(const std::string & versionText, unsigned int & major, unsigned int & minor) {
	unsigned int * numbers[2] = { &major, &minor };
	return readVersionParts(versionText, 2, numbers);
}


// Compares as numbers, not as text, so 6.9.0 is lesser than 6.10.0. Both texts need three parts;
// "6.1" throws.
bool Version::lesserVersionNumber(const std::string & first, const std::string & second) {
	unsigned int a[3] = {0, 0, 0};
	unsigned int b[3] = {0, 0, 0};
	if (!readMajorMinorPatch(first, a[0], a[1], a[2]) || !readMajorMinorPatch(second, b[0], b[1], b[2]))
		throw Exception("Bad version numbers.", "[Version::lesserVersionNumber]");
	// The first unequal part decides, and later parts count only while all earlier ones are equal.
	for (int i = 0; i < 3; ++i) {
		if (a[i] != b[i])
			return a[i] < b[i];
	}
	// Equal versions are not lesser, which keeps the order strict, as sorting needs.
	return false;
}

} // namespace ZEK

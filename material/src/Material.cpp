#include <PORA/Material.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <PORA/KeywordList.h>

namespace PORA {

namespace {

/*! The check of checkStorageParameter() and checkTransportParameter(). */
bool checkParameter(const ZEK::Parameter & p, const char * keyword, const std::string & group,
					const std::string & location, double minimum, double maximum)
{
	if (p.name.empty()) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 missing for %2.").arg(keyword).arg(group),
								  ZEK::MessageType::Warning, location, 3);
		return false;
	}
	if (p.value < minimum) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 (=%2) should be >= %3.")
								  .arg(keyword).arg(p.value).arg(minimum), ZEK::MessageType::Warning, location, 3);
		return false;
	}
	if (p.value > maximum) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 (=%2) should be <= %3.")
								  .arg(keyword).arg(p.value).arg(maximum), ZEK::MessageType::Warning, location, 3);
		return false;
	}
	// a NaN value passes neither bound
	if (!(p.value >= minimum && p.value <= maximum)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 (=%2) should be >= %3.")
								  .arg(keyword).arg(p.value).arg(minimum), ZEK::MessageType::Warning, location, 3);
		return false;
	}
	return true;
}

} // namespace


Material::Material() {
	clear();
}


Material::~Material() = default;


void Material::clear() {
	m_filename.clear();
	m_anisotropy = 3;
	m_ID = 0;
	m_identification.clear();
	for (ZEK::Parameter & p : m_paraStorage)
		p.clear();
	for (ZEK::Parameter & p : m_paraTransport)
		p.clear();
	for (ZEK::Parameter & p : m_paraMechanical)
		p.clear();
	m_majorVersion = 0;
	m_minorVersion = 0;
}


bool checkStorageParameter(const Material & m, int index, const std::string & group,
						   const std::string & location, double minimum, double maximum)
{
	return checkParameter(m.m_paraStorage[index], KeywordList::Keyword("Material::ParaStorage", index),
						  group, location, minimum, maximum);
}


bool checkTransportParameter(const Material & m, int index, const std::string & group,
							 const std::string & location, double minimum, double maximum)
{
	return checkParameter(m.m_paraTransport[index], KeywordList::Keyword("Material::ParaTransport", index),
						  group, location, minimum, maximum);
}

} // namespace PORA

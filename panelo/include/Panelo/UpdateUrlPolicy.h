#ifndef Panelo_UpdateUrlPolicyH
#define Panelo_UpdateUrlPolicyH

class QUrl;

namespace Panelo {

/*! True when update information or an installer may be fetched from the address: HTTPS, or
	plain HTTP from a numeric loopback address only. Downloaded code is run, so it must not come
	over a connection that others can alter. The remote climate catalogue uses the same rule. */
bool isTrustedUpdateUrl(const QUrl & url);

} // namespace Panelo

#endif // Panelo_UpdateUrlPolicyH

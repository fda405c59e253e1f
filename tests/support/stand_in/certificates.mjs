// Certificates made for one run, by the openssl program.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';

/** An authority in `folder`, and TLS options for one server that is right and two that are not. */
export async function makeCertificates(folder) {
  const openssl = (line) => promisify(execFile)('openssl', line.split(' '), { cwd: folder });
  const makeKey = (name) => openssl(`genrsa -out ${name}.key 2048`);

  async function issue(name, host, signer) {
    await openssl(
      `req -x509 -days 2 -key server.key -out ${name}.pem -subj /CN=${host}${signer}` +
        ` -addext subjectAltName=DNS:${host} -addext basicConstraints=CA:FALSE` +
        ' -addext extendedKeyUsage=serverAuth',
    );
    return {
      key: await readFile(join(folder, 'server.key')),
      cert: await readFile(join(folder, `${name}.pem`)),
    };
  }

  await Promise.all([makeKey('authority'), makeKey('server')]);
  await openssl('req -x509 -days 2 -key authority.key -out authority.pem -subj /CN=stand-in');
  const byAuthority = ' -CA authority.pem -CAkey authority.key';
  const [trusted, misnamed, untrusted] = await Promise.all([
    issue('trusted', 'localhost', byAuthority),
    issue('misnamed', 'elsewhere.invalid', byAuthority),
    issue('untrusted', 'localhost', ''),
  ]);
  return { authorityPath: join(folder, 'authority.pem'), trusted, misnamed, untrusted };
}

import type {} from 'vitest';
import type { TestProject } from 'vitest/node';
import { serveBuiltPages } from './site';

declare module 'vitest' {
  interface ProvidedContext {
    siteUrl: string;
  }
}

export default async function setup(project: TestProject) {
  const site = await serveBuiltPages();
  project.provide('siteUrl', site.url);
  return site.close;
}

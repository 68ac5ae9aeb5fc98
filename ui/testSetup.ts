import fc from "fast-check";

// Property tests draw fresh cases on every run. Setting VELLUX_PROPERTY_SEED repeats a run exactly:
// the seed a failure prints, or the one the project's test command pins so that its gate is
// reproducible.
const seed = process.env.VELLUX_PROPERTY_SEED;
if (seed) fc.configureGlobal({ seed: Number(seed) });

// jsdom lays nothing out and has no scrollIntoView; scrolling is checked in the browser tests.
const elementPrototype = typeof Element === "undefined" ? null : (Element.prototype as Partial<Element>);
if (elementPrototype && !elementPrototype.scrollIntoView) elementPrototype.scrollIntoView = () => undefined;

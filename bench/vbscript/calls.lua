-- The same program as calls.vbs; the by-reference counter comes back as a result.
local function blend(a, b)
  a = a * 7 + b
  return a % 1009
end

local function bump(counter, amount)
  return counter + amount
end

local function run(n)
  local acc, total = 0, 0
  for i = 1, n do
    acc = blend(i, acc)
    total = bump(total, acc % 3)
  end
  return acc .. " " .. total
end

print(run(tonumber(arg[1])))

-- The same program as collatz.vbs.
local function steps(n)
  local count = 0
  while n ~= 1 do
    if n % 2 == 0 then
      n = n // 2
    else
      n = 3 * n + 1
    end
    count = count + 1
  end
  return count
end

local function run(limit)
  local best, bestAt = 0, 0
  for i = 1, limit do
    local s = steps(i)
    if s > best then
      best = s
      bestAt = i
    end
  end
  return bestAt .. " " .. best
end

print(run(tonumber(arg[1])))
